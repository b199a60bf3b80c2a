// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the settings it applies, the language menu, quitting, and the
// built program started as a separate process.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include "tests/gui_test_support.h"
#include "ui/action_table.h"
#include "ui/app_info.h"
#include "ui/gtk_builder.h"
#include "ui/startup.h"
#include "ui/tavlen_window.h"
#include "ui/translation.h"

// Xlib's macros clash with the C++ headers above, so it comes last.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace tavlen {
namespace {

using testing::DialogAnswerer;
using testing::TestApp;
using testing::TestAppOptions;

// Only the settings text is set, so the app starts from this ini content rather than writing the
// defaults of a missing file.
TestAppOptions WithSettings(const std::string& ini) {
  TestAppOptions options;
  options.settings = ini;
  return options;
}

std::string Label(TestApp& app, const char* id) {
  return app.builder().GetWidget<Gtk::Label>(id)->get_text();
}

bool ItemActive(TestApp& app, const char* id) {
  return app.builder().GetWidget<Gtk::RadioMenuItem>(id)->get_active();
}

// A separator is a menu item with an empty label, so it shows up as "" (the second entry in the
// langs.json test); "?" marks any child that is not a menu item.
std::vector<std::string> ConfigureMenuLabels(TestApp& app) {
  std::vector<std::string> labels;
  for (Gtk::Widget* child : app.builder().GetWidget<Gtk::Menu>("configureMenu")->get_children()) {
    auto* item = dynamic_cast<Gtk::MenuItem*>(child);
    labels.push_back(item ? item->get_label().raw() : "?");
  }
  return labels;
}

// The five keys come in a fixed order, with a blank line ending the section. Start-up also moves
// the current folder to the program folder, which the last check relies on.
TEST(StartupTest, WithoutSettingsFileWritesTheFiveDefaultsInOrder) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  EXPECT_EQ(app.SettingsText(),
            "[Option]\nlang = en_US\ndigraphautosearch = 1\nexcludeaffixes = 1\n"
            "countallwords = 1\nseparatecombdia = 0\n\n");
  EXPECT_TRUE(app.widgets().window->get_visible());
  EXPECT_EQ(app.widgets().window->get_title(), "Tavlen");
  EXPECT_EQ(app.window().StatusBarText(), "Texts: 0  Unique words: 0");
  EXPECT_TRUE(ItemActive(app, "englishInterfaceMenuItem"));
  EXPECT_TRUE(app.widgets().affixesExcluded->get_active());
  EXPECT_TRUE(app.widgets().countEachWord->get_active());
  EXPECT_FALSE(app.widgets().separateDiacriticsCheckButton->get_active());
  EXPECT_EQ(app.window().projectCommands().location().defaultFolder, app.home().string());
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(app.programFolder()));
}

TEST(StartupTest, StoredFrenchTranslatesEverythingWhateverTheProcessLocale) {
  // The returned pointer may be overwritten by the next setlocale call, so it is copied before the
  // locale is changed; it is restored after the app's scope ends.
  const std::string oldLocale = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  // With a "C" locale and an empty LANGUAGE, the French can only come from the stored lang key,
  // not from the environment.
  setenv("LANGUAGE", "", 1);
  {
    // Key case, ":" and comments on reading; other sections are kept.
    TestApp app(WithSettings("; my settings\n[Option]\nLANG: fr_FR\n[Window]\nwidth=800\n"));
    ASSERT_TRUE(app.ready());
    EXPECT_TRUE(ItemActive(app, "frenchInterfaceMenuItem"));
    EXPECT_FALSE(ItemActive(app, "englishInterfaceMenuItem"));
    EXPECT_EQ(Label(app, "wordDiscoveryTabLabel"), "Découverte des mots");
    EXPECT_EQ(app.builder().GetWidget<Gtk::MenuItem>("quitMenuItem")->get_label(), "_Quitter");
    EXPECT_EQ(app.builder().GetWidget<Gtk::Button>("addTextsButton")->get_tooltip_text(),
              "Charger des fichiers texte de la langue (texte simple ou avec balises)");
    // French puts a narrow no-break space (U+202F) before the colon.
    EXPECT_EQ(app.window().StatusBarText(), "Textes\u202F: 0  Mots distincts\u202F: 0");
    EXPECT_EQ(app.widgets().affixList->get_text(), "vide");
    EXPECT_EQ(Translate("Confirm quit"), "Confirmer la sortie");
    // The file is written back as "key = value", with a blank line after each section. This
    // happens because setting the French item ran its handler, which stores lang.
    EXPECT_EQ(app.SettingsText(), "[Option]\nlang = fr_FR\n\n[Window]\nwidth = 800\n\n");
    // Choosing the interface language from the settings does not mark the project as changed.
    EXPECT_FALSE(app.window().analysis().dataChanged);

    // Back to English through the menu: the handler runs for both items.
    app.builder().GetWidget<Gtk::MenuItem>("englishInterfaceMenuItem")->activate();
    EXPECT_EQ(Label(app, "wordDiscoveryTabLabel"), "Word Discovery");
    EXPECT_EQ(app.window().StatusBarText(), "Texts: 0  Unique words: 0");
    EXPECT_NE(app.SettingsText().find("lang = en_US"), std::string::npos);
  }
  std::setlocale(LC_ALL, oldLocale.c_str());
}

TEST(StartupTest, UnknownLanguageStaysEnglishAndKeepsItsCode) {
  const std::string ini = "[Option]\nlang = xx_YY\n";
  TestApp app(WithSettings(ini));
  ASSERT_TRUE(app.ready());
  EXPECT_TRUE(ItemActive(app, "englishInterfaceMenuItem"));
  EXPECT_EQ(Label(app, "wordDiscoveryTabLabel"), "Word Discovery");
  // The code stays in memory and the file is not rewritten: no handler ran, because the English
  // item was already active.
  EXPECT_EQ(app.program().interfaceCode, "xx_YY");
  // The file is byte-for-byte the input, without the blank line a rewrite would add.
  EXPECT_EQ(app.SettingsText(), ini);
}

// Each stored value is read by ApplyStoredOptions. A button whose state flips from its built
// default runs its handler, which writes the normalised value. For example, "no" is not "1", so
// the separate-words button becomes active and the file gets "excludeaffixes = 0". An empty
// separatecombdia is not "0", so it becomes "1". Values that match the defaults flip nothing, and
// the file stays untouched.
TEST(StartupTest, OptionValuesAreNormalisedThroughTheirButtons) {
  struct Case {
    const char* ini;
    bool separateWords, countOnce, separateDiacritics;
    const char* fileAfter;
  } cases[] = {
      {"[Option]\nexcludeaffixes = no\n", true, false, false, "[Option]\nexcludeaffixes = 0\n\n"},
      {"[Option]\ncountallwords = 0\n", false, true, false, "[Option]\ncountallwords = 0\n\n"},
      {"[Option]\nseparatecombdia =\n", false, false, true, "[Option]\nseparatecombdia = 1\n\n"},
      {"[Option]\nexcludeaffixes = 1\ncountallwords = 1\nseparatecombdia = 0\n", false, false,
       false, "[Option]\nexcludeaffixes = 1\ncountallwords = 1\nseparatecombdia = 0\n"},
      // Only lang: the other keys stay absent, the widgets keep their states.
      {"[Option]\nlang = en_US\n", false, false, false, "[Option]\nlang = en_US\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    TestApp app(WithSettings(c.ini));
    ASSERT_TRUE(app.ready());
    TavlenWindow& w = app.window();
    EXPECT_EQ(app.widgets().affixesSeparateWords->get_active(), c.separateWords);
    EXPECT_EQ(app.widgets().countWordOnlyOnce->get_active(), c.countOnce);
    EXPECT_EQ(app.widgets().separateDiacriticsCheckButton->get_active(), c.separateDiacritics);
    EXPECT_EQ(w.analysis().separateCombDiacritics, c.separateDiacritics);
    EXPECT_EQ(app.SettingsText(), c.fileAfter);
    // Setting the buttons at start-up is no change of the project: quitting asks nothing.
    EXPECT_FALSE(w.analysis().dataChanged);
    EXPECT_FALSE(w.analysis().teachingOrderChanged);
    // It answers 1 if any dialog appears; answered() then shows that one did.
    DialogAnswerer unexpected(1);
    app.Activate("quitMenuItem");
    EXPECT_TRUE(MainLoopEndRequested());
    EXPECT_FALSE(unexpected.answered());
  }
}

TEST(StartupTest, SettingsFileThatIsNotIniWarnsAndIsLeftForTheUser) {
  const std::string broken = "this is not an ini file\n";
  // The answerer exists before the app, because the warning comes during start-up.
  DialogAnswerer warning(Gtk::RESPONSE_OK);
  TestApp app(WithSettings(broken));
  ASSERT_TRUE(app.ready());
  EXPECT_TRUE(warning.answered());
  EXPECT_EQ(warning.title(), "Warning");
  EXPECT_NE(warning.text().find("Tavlen.ini"), std::string::npos);
  // The unreadable file is not overwritten, though the settings in memory fall back to the
  // defaults, as countallwords "1" shows.
  EXPECT_EQ(app.SettingsText(), broken);
  EXPECT_EQ(app.window().settings().Get("countallwords"), "1");
  EXPECT_EQ(app.window().StatusBarText(), "Texts: 0  Unique words: 0");
}

// en_US and fr_FR are fixed languages, so their entries are ignored. A value that is not an array
// is logged and skipped, and a fourth element is tolerated. The rest follow French sorted by code:
// am_ET, ar_SA, zz_ZZ. The languages are therefore en, fr, am, ar, zz, with ar_SA at index 3.
TEST(StartupTest, LanguagesFromLangsJsonFollowFrenchInCodeOrder) {
  TestAppOptions options;
  options.langsJson = R"({"zz_ZZ": ["Zed", "", "LTR"],
                          "en_US": ["Ignored English", "", "LTR"],
                          "ar_SA": ["العربية", "", "RTL", "extra"],
                          "fr_FR": ["Ignored French", "", "LTR"],
                          "am_ET": ["Amharic", "Noto Sans Ethiopic 12", "LTR"],
                          "bad": "not an array"})";
  options.settings = "[Option]\nlang = ar_SA\n";
  ::testing::internal::CaptureStderr();
  TestApp app(options);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(app.ready());
  EXPECT_NE(log.find("WARNING:Tavlen:"), std::string::npos);
  EXPECT_NE(log.find("\"bad\""), std::string::npos);
  EXPECT_EQ(ConfigureMenuLabels(app),
            (std::vector<std::string>{"Vernacular _Font…", "", "English Interface",
                                      "Interface française", "Amharic", "العربية", "Zed"}));
  ASSERT_EQ(app.program().languages.size(), 5u);
  EXPECT_EQ(app.program().languages[3].code, "ar_SA");
  // The stored right-to-left language holds after start-up.
  EXPECT_TRUE(app.window().isRTL());
  EXPECT_EQ(Gtk::Widget::get_default_direction(), Gtk::TEXT_DIR_RTL);
  auto children = app.builder().GetWidget<Gtk::Menu>("configureMenu")->get_children();
  // Index 4 is Amharic: font item, separator, English, French, Amharic.
  dynamic_cast<Gtk::MenuItem*>(children[4])->activate();  // Amharic
  EXPECT_FALSE(app.window().isRTL());
  // Choosing Amharic applies that language's font and left-to-right direction, undoing the stored
  // right-to-left.
  EXPECT_EQ(Gtk::Settings::get_default()->property_gtk_font_name().get_value(),
            "Noto Sans Ethiopic 12");
  EXPECT_NE(app.SettingsText().find("lang = am_ET"), std::string::npos);
  app.builder().GetWidget<Gtk::MenuItem>("englishInterfaceMenuItem")->activate();
  // English has no font of its own, so SwitchLanguage falls back to DefaultUiFontName.
  EXPECT_EQ(Gtk::Settings::get_default()->property_gtk_font_name().get_value(),
            DefaultUiFontName());
}

TEST(StartupTest, MissingOrInvalidLangsJsonGivesTheTwoFixedLanguages) {
  for (bool invalid : {false, true}) {
    SCOPED_TRACE(invalid ? "invalid" : "missing");
    TestAppOptions options;
    if (invalid) {
      options.langsJson = "{ not json";
    } else {
      options.removeLangsJson = true;
    }
    ::testing::internal::CaptureStderr();
    TestApp app(options);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(app.ready());
    // Only English and French remain. The menu holds them plus the font item and the separator,
    // four children.
    EXPECT_EQ(app.program().languages.size(), 2u);
    EXPECT_EQ(ConfigureMenuLabels(app).size(), 4u);
    // A missing file is silent; only an unparsable one is logged with the file's name.
    EXPECT_EQ(log.find("langs.json") != std::string::npos, invalid) << log;
  }
}

TEST(StartupTest, ArgumentWithoutTvdataEndsWithStatusOne) {
  // The check is case-sensitive, so "Project.TVDATA" is refused just like a .txt file. Only the
  // first argument is named in the message, and the second, valid one does not rescue it.
  for (const char* argument : {"notes.txt", "Project.TVDATA"}) {
    SCOPED_TRACE(argument);
    DialogAnswerer ok(Gtk::RESPONSE_OK);
    TestAppOptions options;
    options.arguments = {argument, "second.tvdata"};
    TestApp app(options);
    EXPECT_EQ(app.exitStatus(), 1);
    ASSERT_TRUE(ok.answered());
    EXPECT_EQ(ok.id(), "simpleMessageDialog");
    EXPECT_EQ(ok.title(), "Invalid input file");
    // The message ends with the refused argument in the form " ( notes.txt )".
    const std::string tail = std::string(" ( ") + argument + " )";
    ASSERT_GE(ok.text().size(), tail.size());
    EXPECT_EQ(ok.text().substr(ok.text().size() - tail.size()), tail);
    // The program stops before the main window is built, so none is shown.
    EXPECT_EQ(app.program().window, nullptr) << "no main window is built";
    EXPECT_FALSE(app.builder().GetWidget<Gtk::Window>("mainWindow")->get_visible());
  }
}

TEST(StartupTest, RelativeProjectPathMeansTheFolderTheUserStartedFrom) {
  testing::TempDir start;
  const auto old = std::filesystem::current_path();
  // Start-up changes the current folder to the program folder, so a relative argument must be
  // resolved against the folder current before that. The test starts from a temporary folder and
  // restores the old one at the end.
  std::filesystem::current_path(start.path());
  {
    ProgramState state;
    StartupOptions options;
    options.programFolder = testing::BuildProgramFolder();
    options.arguments = {"sub/a.tvdata"};
    options.startSplash = false;
    testing::TempDir home;
    const std::string oldHome = getenv("HOME");
    // A temporary HOME keeps the settings file away from the user's own.
    setenv("HOME", home.path().c_str(), 1);
    // The file does not exist: the error must name it under the start folder.
    DialogAnswerer ok(Gtk::RESPONSE_OK);
    // A failed start-up gives no value, but projectFile already holds the absolute path.
    EXPECT_EQ(StartUp(options, state), std::nullopt);
    const std::string expected = (start.path() / "sub" / "a.tvdata").string();
    EXPECT_EQ(state.projectFile, expected);
    ASSERT_TRUE(ok.answered());
    EXPECT_EQ(ok.title(), "Error");
    EXPECT_NE(ok.text().find(expected), std::string::npos) << ok.text();
    setenv("HOME", oldHome.c_str(), 1);
  }
  std::filesystem::current_path(old);
}

// The answers Cancel and Don't Save of the question about unsaved changes.
constexpr int kCancel = Gtk::RESPONSE_CANCEL;
constexpr int kDontSave = 2;

TEST(QuitTest, UnsavedDataAsksAndCancelKeepsTheProgramRunning) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  // Unsaved data is set by hand, so quitting has to ask.
  app.window().analysis().dataChanged = true;
  {
    DialogAnswerer cancel(kCancel);
    app.Activate("quitMenuItem");
    ASSERT_TRUE(cancel.answered());
    EXPECT_EQ(cancel.id(), "unsavedChangesDialog");
    EXPECT_EQ(cancel.title(), "Confirm quit");
    EXPECT_EQ(cancel.text(), "There is unsaved data. Quit anyway?");
    // Cancel leaves the main loop running and keeps the unsaved flag.
    EXPECT_FALSE(MainLoopEndRequested());
    EXPECT_TRUE(app.widgets().window->get_visible());
    EXPECT_TRUE(app.window().analysis().dataChanged);
  }
  {
    DialogAnswerer dontSave(kDontSave);
    app.Activate("quitMenuItem");
    EXPECT_TRUE(dontSave.answered());
    // Don't Save ends the main loop without clearing anything first.
    EXPECT_TRUE(MainLoopEndRequested());
  }
}

TEST(QuitTest, ClosingTheWindowBehavesLikeQuit) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  app.window().analysis().dataChanged = true;
  // A delete event is built as the window manager would send it. gdk_event_free unrefs the event's
  // window, so the window gets an extra reference first.
  auto sendDelete = [&] {
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(app.widgets().window->get_window()->gobj()));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
  };
  {
    DialogAnswerer cancel(kCancel);
    sendDelete();
    EXPECT_TRUE(cancel.answered());
    EXPECT_EQ(cancel.title(), "Confirm quit");
    EXPECT_FALSE(MainLoopEndRequested());
    EXPECT_TRUE(app.widgets().window->get_visible()) << "the window is never destroyed by closing";
  }
  {
    DialogAnswerer dontSave(kDontSave);
    sendDelete();
    EXPECT_TRUE(dontSave.answered());
    EXPECT_TRUE(MainLoopEndRequested());
  }
}

TEST(QuitTest, ControlQQuitsAtOnceWithoutUnsavedData) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  DialogAnswerer unexpected(1);
  // The returned value tells whether some accelerator of the window handled Ctrl+Q; AddShortcuts
  // registers it on quitMenuItem.
  EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(app.widgets().window->gobj()), GDK_KEY_q,
                                        GDK_CONTROL_MASK));
  EXPECT_TRUE(MainLoopEndRequested());
  // Nothing is unsaved, so no dialog appears and the answerer stays idle.
  EXPECT_FALSE(unexpected.answered());
}

// The table of actions and the UI definition name the same handlers: start-up
// finds a row for every name the UI definition binds, and no row of the
// table waits for a name the UI definition lacks.
TEST(ActionTableTest, BindsExactlyTheHandlerNamesOfTheUiDefinition) {
  ::testing::internal::CaptureStderr();
  {
    // The app lives in its own scope, so every warning from binding handlers at start-up is
    // captured before the log is read.
    TestApp app;
    EXPECT_TRUE(app.ready());
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("no handler named"), std::string::npos) << log;

  const std::string glade = testing::ReadFile(testing::BuildProgramFolder() + "/Tavlen.glade");
  std::set<std::string> declared;
  // Every handler attribute of the UI definition is collected; repeats collapse in the set.
  const std::regex handler("handler=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(glade.begin(), glade.end(), handler);
       it != std::sregex_iterator(); ++it) {
    declared.insert((*it)[1]);
  }
  const std::vector<std::string> bound = UiDefinitionHandlerNames();
  const std::set<std::string> boundOnce(bound.begin(), bound.end());
  // A name listed twice in the table would vanish in the set and pass the set comparison, so the
  // sizes are compared separately.
  EXPECT_EQ(boundOnce.size(), bound.size()) << "a handler name stands twice in the table";
  EXPECT_EQ(boundOnce, declared);
}

TEST(TranslationWalkTest, PropertiesWithoutSetterOrObjectAreReported) {
  testing::TempDir dir;
  // The hyphenated tooltip-text property is expected to be reported. An object without an id is
  // skipped without a warning, which is why "Lesson" is missing from the log.
  const std::string file = dir.Write("walk.glade", R"(<?xml version="1.0"?>
<interface>
  <object class="GtkLabel" id="good"><property name="label" translatable="yes">Texts</property></object>
  <object class="GtkLabel" id="hyphen"><property name="tooltip-text" translatable="yes">Word</property></object>
  <object class="GtkLabel" id="nosuch"><property name="label" translatable="yes">Count</property></object>
  <object class="GtkLabel"><property name="label" translatable="yes">Lesson</property></object>
</interface>)");
  std::string error;
  auto loader = GtkBuilder::Create(file, APP_NAME, &error);
  ASSERT_TRUE(loader) << error;
  // An id the loader does not know, and a property the class lacks.
  xmlNode* root = xmlDocGetRootElement(loader->tree);
  xmlNode* nosuch = root->children;
  while (nosuch && !(nosuch->type == XML_ELEMENT_NODE &&
                     xmlStrEqual(xmlGetProp(nosuch, BAD_CAST "id"), BAD_CAST "nosuch"))) {
    nosuch = nosuch->next;
  }
  ASSERT_NE(nosuch, nullptr);
  xmlSetProp(nosuch, BAD_CAST "id", BAD_CAST "unknownId");
  xmlNode* extra = xmlNewChild(root, nullptr, BAD_CAST "object", nullptr);
  xmlSetProp(extra, BAD_CAST "id", BAD_CAST "good");
  xmlNode* prop = xmlNewChild(extra, nullptr, BAD_CAST "property", BAD_CAST "Filter:");
  xmlSetProp(prop, BAD_CAST "name", BAD_CAST "colour");
  xmlSetProp(prop, BAD_CAST "translatable", BAD_CAST "yes");

  ::testing::internal::CaptureStderr();
  loader->TranslateAll();
  const std::string log = ::testing::internal::GetCapturedStderr();
  // Warnings come in document order, one per untranslatable text, and "Texts" is not among them.
  EXPECT_EQ(log,
            "WARNING:Tavlen:could not translate: Word\n"
            "WARNING:Tavlen:could not translate: Count\n"
            "WARNING:Tavlen:could not translate: Filter:\n");
  // The well-formed label keeps its English text, unharmed by the failing entries around it.
  EXPECT_EQ(loader->GetWidget<Gtk::Label>("good")->get_text(), "Texts");
}

// The walk finds an object by its id: a translatable text of an object
// without one would stay English in every language.
TEST(TranslationWalkTest, EveryTranslatableTextOfTheUiDefinitionHasAnObjectWithAnId) {
  std::string error;
  auto loader =
      GtkBuilder::Create(testing::BuildProgramFolder() + "/Tavlen.glade", APP_NAME, &error);
  ASSERT_TRUE(loader) << error;
  std::vector<std::string> withoutId;
  // The walk goes depth-first. For each translatable property it checks the id of the element
  // holding it, which is the object the walk would have to find.
  std::function<void(xmlNode*)> walk = [&](xmlNode* element) {
    for (xmlNode* child = element->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      walk(child);
      xmlChar* translatable = xmlGetProp(child, BAD_CAST "translatable");
      const bool marked = translatable && xmlStrEqual(translatable, BAD_CAST "yes") &&
                          xmlStrEqual(child->name, BAD_CAST "property");
      xmlFree(translatable);
      xmlChar* id = xmlGetProp(element, BAD_CAST "id");
      // A missing id and an empty id are treated alike.
      if (marked && (id == nullptr || *id == 0)) {
        xmlChar* text = xmlNodeGetContent(child);
        withoutId.push_back(reinterpret_cast<const char*>(text));
        xmlFree(text);
      }
      xmlFree(id);
    }
  };
  walk(xmlDocGetRootElement(loader->tree));
  EXPECT_TRUE(withoutId.empty()) << ::testing::PrintToString(withoutId);
}

// ---- The built program as a separate process ----

// Asks a top-level window to close, as a window manager does.
void SendDeleteRequest(unsigned long xid) {
  // XSendEvent and XFlush are looked up at run time among the loaded libraries; the test fails at
  // once if either is absent.
  Display* display = gdk_x11_get_default_xdisplay();
  using SendEventFn = Status (*)(Display*, Window, Bool, long, XEvent*);
  using FlushFn = int (*)(Display*);
  auto send = reinterpret_cast<SendEventFn>(dlsym(RTLD_DEFAULT, "XSendEvent"));
  auto flush = reinterpret_cast<FlushFn>(dlsym(RTLD_DEFAULT, "XFlush"));
  ASSERT_TRUE(send && flush);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid;
  event.xclient.message_type = gdk_x11_get_xatom_by_name("WM_PROTOCOLS");
  event.xclient.format = 32;
  // This is the standard WM_DELETE_WINDOW request that a window manager sends when the user closes
  // a window.
  event.xclient.data.l[0] = static_cast<long>(gdk_x11_get_xatom_by_name("WM_DELETE_WINDOW"));
  event.xclient.data.l[1] = CurrentTime;
  send(display, xid, False, NoEventMask, &event);
  // The flush sends the buffered request now, before the test waits for the process to exit.
  flush(display);
}

// The X window id of the visible window titled exactly `title` and owned by
// `pid`, or 0.
unsigned long FindWindow(const std::string& title, pid_t pid) {
  const std::string command = "xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                              " --name '^" + title + "$' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  unsigned long id = 0;
  // Only the first id is read. No match, or no xdotool at all, gives 0.
  if (fscanf(pipe, "%lu", &id) != 1) id = 0;
  pclose(pipe);
  return id;
}

pid_t StartProgram(const std::vector<std::string>& args, const std::string& home) {
  pid_t pid = fork();
  if (pid == 0) {
    // This runs only in the child: the program gets its own HOME and so writes its settings inside
    // the temporary folder.
    setenv("HOME", home.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(TAVLEN_PROGRAM)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TAVLEN_PROGRAM, argv.data());
    // This is reached only if execv fails. _exit skips the atexit handlers and stdio buffers
    // copied from the test process.
    _exit(127);
  }
  return pid;
}

// Waits for the process to end; -1 when it is still running after the time.
int WaitExit(pid_t pid, int timeoutMs) {
  // The process is polled every 50 ms, so 20000 ms allows up to 400 checks.
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    int status = 0;
    // A process ended by a signal gives 128, which no test here expects.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    g_usleep(50000);
  }
  // On timeout the child is killed and reaped, so no zombie outlives the test.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

unsigned long WaitForWindow(const std::string& title, pid_t pid) {
  // The first window found is kept: PumpUntil asks once more at the end, and
  // a search of a busy display may come back empty.
  unsigned long xid = 0;
  testing::PumpUntil(
      [&] {
        if (xid == 0) xid = FindWindow(title, pid);
        return xid != 0;
      },
      30000);
  return xid;
}

TEST(ProgramTest, StartsShowsItsWindowAndClosesWithStatusZero) {
  testing::TempDir home;
  const pid_t pid = StartProgram({}, home.path().string());
  // Start-up may take a while, so the wait allows up to 30 s for the window to show.
  const unsigned long xid = WaitForWindow("Tavlen", pid);
  ASSERT_NE(xid, 0u) << "the main window did not appear";
  SendDeleteRequest(xid);
  EXPECT_EQ(WaitExit(pid, 20000), 0);
  // Closing the program through the window manager exits with status 0 and leaves the settings
  // file under the temporary HOME.
  EXPECT_TRUE(std::filesystem::exists(home.path() / ".config" / "Tavlen" / "Tavlen.ini"));
}

TEST(ProgramTest, ArgumentWithoutTvdataShowsTheMessageAndExitsWithStatusOne) {
  testing::TempDir home;
  const pid_t pid = StartProgram({"notes.txt"}, home.path().string());
  // The message box is a separate top-level window with its own title.
  const unsigned long xid = WaitForWindow("Invalid input file", pid);
  ASSERT_NE(xid, 0u) << "the message box did not appear";
  EXPECT_EQ(FindWindow("Tavlen", pid), 0u) << "no main window before the message is answered";
  SendDeleteRequest(xid);
  // Closing the message box counts as answering it, and the program then exits with status 1.
  EXPECT_EQ(WaitExit(pid, 20000), 1);
}

}  // namespace
}  // namespace tavlen
