#include "app/startup.h"

#include <gtkmm.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/app_globals.h"
#include "app/gtk_builder.h"
#include "app/handler.h"
#include "app/languages.h"
#include "app/message_boxes.h"
#include "app/tavlen_window.h"
#include "app/vernacular_renderer.h"

namespace tavlen {

namespace fs = std::filesystem;

namespace {

bool main_loop_end_requested = false;

// The splash program ends with us even if we die before asking it to.
void SplashChildSetup(gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); }

void ReapSplash(GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }

GPid StartSplash() {
  const std::string program = (fs::path(myGlobalProgramPath) / "TavlenSplash").string();
  gchar* argv[] = {const_cast<gchar*>(program.c_str()), nullptr};
  GPid pid = 0;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, SplashChildSetup, nullptr,
                     &pid, nullptr)) {
    return 0;  // no splash; nothing to report
  }
  g_child_watch_add(pid, ReapSplash, nullptr);
  return pid;
}

void EndSplash(ProgramState& state) {
  if (state.splash != 0) kill(state.splash, SIGTERM);
  state.splash = 0;
}

std::string HomeFolder() {
  // HOME first: GLib caches the home folder of the first call.
  const char* env = std::getenv("HOME");
  if (env && *env) return env;
  const char* home = g_get_home_dir();
  return home ? home : "";
}

Gtk::MenuItem* MenuChild(Gtk::Menu* menu, int index) {
  auto children = menu->get_children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return dynamic_cast<Gtk::MenuItem*>(children[index]);
}

void ConnectLanguageItem(Gtk::MenuItem* item, const std::string& code, int row) {
  item->signal_activate().connect([item, code, row] {
    try {
      myGlobalHandler->on_interfaceMenuItem_activate(item, code, row);
    } catch (const std::exception& e) {
      LogError(std::string("language switch: ") + e.what());
    }
  });
}

// Step 16, the section "Option" present: each option that differs from its
// initial state is set through its widget, whose handler stores it.
void ApplySettings(TavlenWindow& window, Gtk::Menu* configure_menu) {
  myGlobalInterface = myGlobalConfig.Get(kOptionSection, "lang").value_or("en_US");
  if (myGlobalInterface != "en_US") {
    for (size_t row = 0; row < translation_languages.size(); ++row) {
      if (translation_languages[row].code != myGlobalInterface) continue;
      if (Gtk::MenuItem* item = MenuChild(configure_menu, static_cast<int>(row) + 2))
        item->activate();
    }
  }
  if (myGlobalConfig.Get(kOptionSection, "excludeaffixes").value_or("1") != "1") {
    window.affixesSeparateWords->set_active(true);
  }
  if (myGlobalConfig.Get(kOptionSection, "countallwords").value_or("1") != "1") {
    window.countWordOnlyOnce->set_active(true);
  }
  if (myGlobalConfig.Get(kOptionSection, "separatecombdia").value_or("0") != "0") {
    window.separateDiacriticsCheckButton->set_active(true);
  }
}

}  // namespace

ProgramState::ProgramState() = default;

ProgramState::~ProgramState() {
  if (splash != 0) kill(splash, SIGTERM);
  window.reset();
  if (builder) {
    for (const auto& object : builder->builder()->get_objects()) {
      if (GTK_IS_WINDOW(object->gobj())) gtk_widget_destroy(GTK_WIDGET(object->gobj()));
    }
  }
  renderer.reset();
  handler.reset();
  builder.reset();
  ResetProcessState();
}

std::string FindProgramFolder(std::string* error) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    *error = "cannot find the program's own file: " + ec.message();
    return {};
  }
  const fs::path dir = exe.parent_path();
  if (fs::exists(dir / "Tavlen.glade", ec)) return dir.string();
  const fs::path installed = fs::weakly_canonical(dir / ".." / "share" / "tavlen", ec);
  if (fs::exists(installed / "Tavlen.glade", ec)) return installed.string();
  *error = "Tavlen.glade was found neither in " + dir.string() + " nor in " + installed.string();
  return {};
}

std::optional<int> StartUp(const StartupOptions& options, ProgramState& state) {
  // 1. Logging needs no set-up; the process-wide state starts afresh.
  ResetProcessState();
  ResetMainLoopEnd();

  // 2. Program folder and working directory. A relative project path means
  // the folder the user started from, so it is made absolute first.
  std::error_code ec;
  const fs::path start_folder = fs::current_path(ec);
  std::string folder = options.programFolder;
  if (folder.empty()) {
    std::string error;
    folder = FindProgramFolder(&error);
    if (folder.empty()) {
      LogError(error);
      return 1;
    }
  }
  myGlobalProgramPath = fs::absolute(folder, ec).string();
  fs::current_path(myGlobalProgramPath, ec);
  if (ec) {
    LogError("cannot enter the program folder " + myGlobalProgramPath + ": " + ec.message());
    return 1;
  }
  const std::string argument = options.arguments.empty() ? "" : options.arguments.front();
  if (!argument.empty()) {
    const fs::path p(argument);
    state.projectFile =
        p.is_absolute() ? p.string() : (start_folder / p).lexically_normal().string();
  }

  // 3. Splash program.
  if (options.startSplash) state.splash = StartSplash();

    // 4. Default folder of file dialogs.
#ifdef _WIN32
  myGlobalPath = (fs::path(HomeFolder()) / "Documents").string();
#else
  myGlobalPath = HomeFolder();
#endif

  // 5. 6. The two fixed languages; English translates.
  const std::string translations = (fs::path(myGlobalProgramPath) / "translations").string();
  translation_languages = FixedLanguageRows(translations);
  SetTranslationCatalog(translation_languages[0].catalog);

  // 7. The loader, translated once.
  std::string error;
  state.builder = GtkBuilder::Create((fs::path(myGlobalProgramPath) / "Tavlen.glade").string(),
                                     APP_NAME, &error);
  if (!state.builder) {
    EndSplash(state);
    LogError("cannot load the user interface: " + error);
    return 1;
  }
  myGlobalBuilder = state.builder.get();

  // 8. Handlers bound by name.
  state.handler = std::make_unique<Handler>();
  myGlobalHandler = state.handler.get();
  ConnectHandlerSignals(*state.builder, *state.handler);

  // 9. The command line: only the first argument counts.
  if (!options.arguments.empty() &&
      !(argument.size() >= 7 && argument.compare(argument.size() - 7, 7, ".tvdata") == 0)) {
    EndSplash(state);
    SimpleMessage(Translate("Invalid input file"), "dialog-error",
                  Translate("The input file provided to Tavlen is not a valid project file.\n"
                            "It should have a .tvdata extension.") +
                      " ( " + argument + " )");
    return 1;
  }

  // 10. 11. Vernacular font holder and main window (shown).
  state.renderer = std::make_unique<VernacularRenderer>();
  myGlobalRenderer = state.renderer.get();
  try {
    state.window = std::make_unique<TavlenWindow>();
  } catch (const std::exception& e) {
    EndSplash(state);
    LogError(std::string("cannot build the main window: ") + e.what());
    return 1;
  }
  myGlobalWindow = state.window.get();

  // 12. The two fixed language items.
  auto* english = state.builder->GetWidget<Gtk::RadioMenuItem>("englishInterfaceMenuItem");
  auto* french = state.builder->GetWidget<Gtk::RadioMenuItem>("frenchInterfaceMenuItem");
  auto* configure_menu = state.builder->GetWidget<Gtk::Menu>("configureMenu");
  if (!english || !french || !configure_menu) {
    LogError("the UI definition lacks the language menu");
    return 1;
  }
  ConnectLanguageItem(english, "en_US", 0);
  ConnectLanguageItem(french, "fr_FR", 1);

  // 13. Extra languages from langs.json, after the French item.
  std::vector<std::string> warnings;
  for (auto& row : ReadExtraLanguageRows(translations, &warnings)) {
    Gtk::RadioMenuItem::Group group = english->get_group();
    auto* item = Gtk::manage(new Gtk::RadioMenuItem(group, row.label));
    const int index = static_cast<int>(translation_languages.size());
    ConnectLanguageItem(item, row.code, index);
    translation_languages.push_back(std::move(row));
    configure_menu->append(*item);
    item->show();
  }
  for (const auto& w : warnings) LogWarning(w);

  // 14. The settings file.
  const std::string settings_folder = SettingsFolder();
  fs::create_directories(settings_folder, ec);
  if (ec) LogWarning("cannot create the settings folder " + settings_folder + ": " + ec.message());
  myGlobalConfigFile = (fs::path(settings_folder) / "Tavlen.ini").string();

  // 15. Read it. A file that is not INI is not overwritten at start-up, so
  // the user can still mend it; the defaults apply for this run.
  bool settings_readable = ReadIniFile(myGlobalConfigFile, &myGlobalConfig, &error);
  if (!settings_readable) {
    LogWarning("the settings file " + myGlobalConfigFile + " cannot be read: " + error);
    SimpleMessage(
        Translate("Warning"), "dialog-warning",
        Translate("The settings file could not be read, so the default settings are used:") + "\n" +
            myGlobalConfigFile + "\n(" + error + ")");
  }

  // 16. Apply it, or store the defaults.
  if (myGlobalConfig.HasSection(kOptionSection)) {
    ApplySettings(*state.window, configure_menu);
  } else {
    myGlobalConfig.AddSection(kOptionSection);
    myGlobalConfig.Set(kOptionSection, "lang", "en_US");
    myGlobalConfig.Set(kOptionSection, "digraphautosearch", "1");
    myGlobalConfig.Set(kOptionSection, "excludeaffixes", "1");
    myGlobalConfig.Set(kOptionSection, "countallwords", "1");
    myGlobalConfig.Set(kOptionSection, "separatecombdia", "0");
    if (settings_readable) SaveConfig();
  }

  // 17. Setting the option widgets is no change of the (empty) project.
  state.window->analysis.dataChanged = false;
  state.window->analysis.teachingOrderChanged = false;

  // 18.
  EndSplash(state);

  // 19. A project named on the command line (state.projectFile, already
  // absolute); a file that cannot be read is reported and the new project stays.
  if (!state.projectFile.empty()) state.window->LoadProject(state.projectFile);
  return std::nullopt;
}

int RunMainLoop() {
  if (!main_loop_end_requested) gtk_main();
  return 0;
}

void EndMainLoop() {
  main_loop_end_requested = true;
  if (gtk_main_level() > 0) gtk_main_quit();
}

bool MainLoopEndRequested() { return main_loop_end_requested; }
void ResetMainLoopEnd() { main_loop_end_requested = false; }

int RunTavlen(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "Tavlen needs a graphical display, but none could be opened (is DISPLAY set?). "
                 "Without a desktop, run it under a virtual display: xvfb-run ./tavlen"
              << std::endl;
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  StartupOptions options;
  for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  ProgramState state;
  if (auto status = StartUp(options, state)) return *status;
  return RunMainLoop();
}

}  // namespace tavlen
