// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startup.h"

#include <gtkmm.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "ui/about_dialog.h"
#include "ui/app_info.h"
#include "ui/gtk_builder.h"
#include "ui/handler.h"
#include "ui/message_boxes.h"
#include "ui/tavlen_window.h"
#include "ui/toolkit_language.h"
#include "ui/translation.h"

namespace tavlen {

namespace fs = std::filesystem;

namespace {

ProgramState* currentProgram = nullptr;
bool mainLoopEndRequested = false;

// The splash program ends with us even if we die before asking it to.
void SplashChildSetup(gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); }

void ReapSplash(GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }

GPid StartSplash(const std::string& programFolder) {
  const std::string program = (fs::path(programFolder) / "TavlenSplash").string();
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

// The settings read at start-up: the stored interface language is chosen
// in the menu as the user would (its item is child row + 2 of the Configure
// menu), then the options are applied.
void ApplySettings(ProgramState& state, Gtk::Menu* configureMenu) {
  TavlenWindow& window = *state.window;
  state.interfaceCode = window.settings().Get("lang").value_or("en_US");
  if (state.interfaceCode != "en_US") {
    for (size_t row = 0; row < state.languages.size(); ++row) {
      if (state.languages[row].code != state.interfaceCode) continue;
      if (Gtk::MenuItem* item = MenuChild(configureMenu, static_cast<int>(row) + 2))
        item->activate();
    }
  }
  window.ApplyStoredOptions();
}

}  // namespace

ProgramState::ProgramState() { currentProgram = this; }

ProgramState::~ProgramState() {
  if (splash != 0) kill(splash, SIGTERM);
  window.reset();
  if (builder) {
    for (const auto& object : builder->builder()->get_objects()) {
      if (GTK_IS_WINDOW(object->gobj())) gtk_widget_destroy(GTK_WIDGET(object->gobj()));
    }
  }
  handler.reset();
  builder.reset();
  if (currentProgram == this) currentProgram = nullptr;
}

ProgramState* CurrentProgram() { return currentProgram; }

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
  mainLoopEndRequested = false;

  // The program folder. Everything in it is found by its full path, and a
  // relative project path means the folder the user started from.
  std::error_code ec;
  std::string folder = options.programFolder;
  if (folder.empty()) {
    std::string error;
    folder = FindProgramFolder(&error);
    if (folder.empty()) {
      LogError(error);
      return 1;
    }
  }
  state.programFolder = fs::absolute(folder, ec).string();
  const std::string argument = options.arguments.empty() ? "" : options.arguments.front();
  if (!argument.empty()) {
    const fs::path p(argument);
    state.projectFile =
        p.is_absolute() ? p.string() : (fs::current_path(ec) / p).lexically_normal().string();
  }

  if (options.startSplash) state.splash = StartSplash(state.programFolder);

    // The default folder of file dialogs.
#ifdef _WIN32
  state.defaultFolder = (fs::path(HomeFolder()) / "Documents").string();
#else
  state.defaultFolder = HomeFolder();
#endif

  // The two fixed languages; English translates.
  const std::string translations = (fs::path(state.programFolder) / "translations").string();
  for (LanguageTableRow& row : FixedLanguageTableRows())
    state.languages.push_back(WithCatalog(std::move(row), translations));
  state.catalog = state.languages[0].catalog;
  SetToolkitLanguage(state.languages[0].code);
  InstallProgramIcon(state.programFolder);

  // The loader, translated once; then the handlers bound by name, so that
  // nothing fires while the objects take their initial states.
  std::string error;
  state.builder = GtkBuilder::Create((fs::path(state.programFolder) / "Tavlen.glade").string(),
                                     APP_NAME, &error);
  if (!state.builder) {
    EndSplash(state);
    LogError("cannot load the user interface: " + error);
    return 1;
  }
  state.handler = std::make_unique<Handler>(state);
  ConnectHandlerSignals(*state.builder, *state.handler);

  // The command line: only the first argument counts.
  if (!options.arguments.empty() &&
      !(argument.size() >= 7 && argument.compare(argument.size() - 7, 7, ".tvdata") == 0)) {
    EndSplash(state);
    SimpleMessage(Translate("Invalid input file"), "dialog-error",
                  Translate("The input file provided to Tavlen is not a valid project file.\n"
                            "It should have a .tvdata extension.") +
                      " ( " + argument + " )");
    return 1;
  }

  // The main window, shown.
  try {
    state.window = std::make_unique<TavlenWindow>(*state.builder, state.languages,
                                                  state.programFolder, state.defaultFolder);
  } catch (const std::exception& e) {
    EndSplash(state);
    LogError(std::string("cannot build the main window: ") + e.what());
    return 1;
  }
  ConnectSelectionSignals(*state.builder, *state.handler);

  // The language menu: the two fixed items, then the languages of
  // langs.json after the French item.
  auto* english = state.builder->GetWidget<Gtk::RadioMenuItem>("englishInterfaceMenuItem");
  auto* french = state.builder->GetWidget<Gtk::RadioMenuItem>("frenchInterfaceMenuItem");
  auto* configureMenu = state.builder->GetWidget<Gtk::Menu>("configureMenu");
  if (!english || !french || !configureMenu) {
    LogError("the UI definition lacks the language menu");
    return 1;
  }
  ConnectLanguageItem(*english, "en_US", 0, *state.handler);
  ConnectLanguageItem(*french, "fr_FR", 1, *state.handler);
  std::vector<std::string> warnings;
  for (LanguageTableRow& row : ReadExtraLanguageRows(translations, &warnings)) {
    Gtk::RadioMenuItem::Group group = english->get_group();
    auto* item = Gtk::manage(new Gtk::RadioMenuItem(group, row.label));
    const int index = static_cast<int>(state.languages.size());
    ConnectLanguageItem(*item, row.code, index, *state.handler);
    state.languages.push_back(WithCatalog(std::move(row), translations));
    configureMenu->append(*item);
    item->show();
  }
  for (const auto& w : warnings) LogWarning(w);

  // The settings file. A file that is not INI is not overwritten at
  // start-up, so the user can still mend it; the defaults apply for this run.
  const std::string settingsFolder = SettingsFolder();
  fs::create_directories(settingsFolder, ec);
  if (ec) LogWarning("cannot create the settings folder " + settingsFolder + ": " + ec.message());
  Settings& settings = state.window->settings();
  const std::string settingsFile = (fs::path(settingsFolder) / "Tavlen.ini").string();
  if (!settings.Load(settingsFile, &error)) {
    LogWarning("the settings file " + settingsFile + " cannot be read: " + error);
    SimpleMessage(
        Translate("Warning"), "dialog-warning",
        Translate("The settings file could not be read, so the default settings are used:") + "\n" +
            settingsFile + "\n(" + error + ")");
  }
  if (settings.HasOptions()) {
    ApplySettings(state, configureMenu);
  } else {
    settings.StoreDefaults();
  }

  EndSplash(state);

  // A project named on the command line; a file that cannot be read is
  // reported and the new project stays.
  if (!state.projectFile.empty()) state.window->projectCommands().LoadProject(state.projectFile);
  return std::nullopt;
}

int RunMainLoop() {
  if (!mainLoopEndRequested) gtk_main();
  return 0;
}

void EndMainLoop() {
  mainLoopEndRequested = true;
  if (gtk_main_level() > 0) gtk_main_quit();
}

bool MainLoopEndRequested() { return mainLoopEndRequested; }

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
