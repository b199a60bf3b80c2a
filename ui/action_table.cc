// SPDX-License-Identifier: GPL-3.0-or-later
// The table of actions and the one place where a signal enters the program.
// gtkmm's Gtk::Builder cannot bind handlers by name, so the C loader's
// gtk_builder_connect_signals_full is given, for each name, the C adapter of
// its signal's signature; every connection carries its row, and the adapter
// hands it to RunAction.
#include "ui/action_table.h"

#include <cstring>
#include <exception>
#include <new>

#include "analysis/record_guard.h"
#include "ui/about_dialog.h"
#include "ui/gtk_builder.h"
#include "ui/handler_block.h"
#include "ui/help_menu.h"
#include "ui/main_loop.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/tavlen_window.h"
#include "ui/translation.h"

namespace tavlen {

namespace {

// What an action gets from its signal.
struct ActionCall {
  ProgramState& program;
  TavlenWindow& window;
  // row-activated: the row, a path of the view's model.
  Gtk::TreeModel::Path path;
  // switch-page: the page; a language item: its row of the language table.
  int index = 0;
  // A language item: the language's code.
  std::string code;
};

// The C signature of an action's signal, which picks its adapter.
enum class Signal {
  kPlain,         // (instance, data): clicked, activate, toggled, changed
  kRowActivated,  // (tree view, path, column, data)
  kDrag,          // (widget, drag context, data)
  kSwitchPage,    // (notebook, page, page number, data)
  kDeleteEvent,   // (widget, event, data), answered TRUE: the window stays
};

enum class Effect {
  kNone,
  // The action changes the project: it runs through ChangeProject.
  kChangesProject,
};

enum class Bound {
  // The UI definition binds the handler name.
  kByName,
  // The program connects the signal itself (ConnectCodeActions,
  // ConnectLanguageItem); the name follows the same convention.
  kInCode,
};

struct Action {
  const char* name;
  Signal signal;
  void (*run)(ActionCall& call);
  Effect effect = Effect::kNone;
  Bound bound = Bound::kByName;
};

// File > Quit and the window's close request: the question about unsaved
// data, then the end of the main loop.
void Quit(ActionCall& c) {
  if (c.window.ConfirmQuit()) EndMainLoop();
}

// "Check All Lessons…" (a button of the Lesson Texts page and an item of the
// File menu): the Lesson Texts page is shown first, which brings the
// teaching order up to date, so that the lesson a double-click opens is the
// row of the table.
void CheckAllLessons(ActionCall& c) {
  c.window.ShowPage(Page::kLessonTexts);
  c.window.lessonTexts().CheckAllLessons(c.window.window());
}

constexpr Signal kPlain = Signal::kPlain;
constexpr Effect kChangesProject = Effect::kChangesProject;
constexpr Effect kNone = Effect::kNone;
constexpr Bound kInCode = Bound::kInCode;

const Action kActions[] = {
    // ---- Quitting ----
    {"on_mainWindow_delete_event", Signal::kDeleteEvent, Quit},
    {"on_quitMenuItem_activate", kPlain, Quit},

    // ---- File menu ----
    {"on_newProjectMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.projectCommands().NewProject(); }},
    {"on_openProjectMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.projectCommands().OpenProject(); }},
    {"on_saveProjectMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.projectCommands().SaveProject(); }},
    {"on_saveProjectAsMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.projectCommands().SaveProjectAs(); }},
    {"on_saveTeachingOrderMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.projectCommands().SaveTeachingOrder(); }},
    {"on_saveWordListMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.projectCommands().SaveWordList(); }},
    {"on_exportPrimerPlanMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.primerPlan().Export(); }},
    {"on_printPrimerPlanMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.primerPlan().Print(); }},
    {"on_exportPrimerDraftMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.primerExports().ExportDraft(); }},
    {"on_exportReaderStagesMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.primerExports().ExportReaderStages(); }},

    // ---- Configure menu ----
    {"on_selectFontMenuItem_activate", kPlain, [](ActionCall& c) { c.window.SelectFont(); }},
    // A radio item that becomes active also activates the item that was
    // active before: the language left runs first, the one chosen last, and
    // that holds.
    {"on_interfaceMenuItem_activate", kPlain,
     [](ActionCall& c) { c.window.SwitchLanguage(c.code, c.index); }, kNone, kInCode},

    // ---- Help menu ----
    {"on_helpMenuItem_activate", kPlain, [](ActionCall& c) { c.window.ShowHelpPage(); }},
    {"on_openSampleProjectMenuItem_activate", kPlain,
     [](ActionCall& c) {
       OpenSampleProject(c.program.programFolder, c.program.defaultFolder,
                         c.window.projectCommands());
     }},
    {"on_feedbackMenuItem_activate", kPlain, [](ActionCall&) { OpenFeedbackForm(); }},
    {"on_AIAssistantMenuItem_activate", kPlain, [](ActionCall&) { OpenAssistantPage(); }},
    {"on_aboutMenuItem_activate", kPlain,
     [](ActionCall& c) { ShowAboutDialog(c.window.window(), c.program.programFolder); }},

    // ---- Word Discovery page ----
    {"on_addTextsButton_clicked", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().AddTexts(); }, kChangesProject},
    {"on_chooseLexiconButton_clicked", kPlain,
     [](ActionCall&) {
       SimpleMessage(Translate("Information"), "dialog-information",
                     Translate("Feature coming soon!"));
     }},
    {"on_showFullPathCheckButton_toggled", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().UpdateFileList(); }},
    // Both buttons of each option group run the action; it reads the group's
    // first button whichever fired.
    {"on_affixesRadioButton_toggled", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().AffixOptionToggled(); }, kChangesProject},
    {"on_countWordRadioButton_toggled", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().CountingOptionToggled(); }, kChangesProject},
    {"on_editAffixesButton_clicked", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().EditAffixes(); }, kChangesProject},
    {"on_wordBreakingCharsButton_clicked", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().EditWordBreaks(); }, kChangesProject},
    {"on_digraphsButton_clicked", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().EditDigraphs(); }, kChangesProject},
    {"on_separateDiacriticsCheckButton_toggled", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().SeparateDiacriticsToggled(); }, kChangesProject},
    {"on_filterTextEntry_changed", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().Refilter(); }},
    {"on_wordListTreeView_row_activated", Signal::kRowActivated,
     [](ActionCall& c) { c.window.wordDiscovery().EditWord(c.path); }, kChangesProject},
    // The column headers of the word list: the page sorts by them itself.
    {"on_wordListWordColumn_clicked", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().SortByColumn(0); }, kNone, kInCode},
    {"on_wordListFreqColumn_clicked", kPlain,
     [](ActionCall& c) { c.window.wordDiscovery().SortByColumn(1); }, kNone, kInCode},

    // ---- Teaching Order page ----
    {"on_addSightWordsButton_clicked", kPlain,
     [](ActionCall& c) { c.window.teachingOrder().AddSightWords(); }, kChangesProject},
    {"on_removeSightWordsButton_clicked", kPlain,
     [](ActionCall& c) { c.window.teachingOrder().RemoveSightWords(); }, kChangesProject},
    {"on_teachingOrderTreeView_row_activated", Signal::kRowActivated,
     [](ActionCall& c) { c.window.teachingOrder().ActivateRow(c.path); }, kChangesProject},
    {"on_teachingOrderTreeView_drag_begin", Signal::kDrag,
     [](ActionCall& c) { c.window.teachingOrder().DragBegin(); }},
    {"on_teachingOrderTreeView_drag_end", Signal::kDrag,
     [](ActionCall& c) {
       c.window.teachingOrder().DragEnd();
       c.window.lessonTexts().LessonsReordered();
     },
     kChangesProject},
    {"on_teachingOrderTreeView_change", kPlain,
     [](ActionCall& c) { c.window.teachingOrder().SelectionChanged(); }, kNone, kInCode},

    // ---- Lesson Texts page ----
    // The editor's text goes into the record when another lesson is
    // selected or the project is saved; typing only marks the project
    // changed.
    {"on_lessonTextsTreeView_change", kPlain,
     [](ActionCall& c) { c.window.lessonTexts().SelectionChanged(); }, kNone, kInCode},
    {"on_lessonTextsTextBuffer_changed", kPlain,
     [](ActionCall& c) { c.window.lessonTexts().TextChanged(); }},
    {"on_lessonTextsFilterTextEntry_changed", kPlain,
     [](ActionCall& c) { c.window.lessonTexts().FilterChanged(); }},
    // The panel of readable words beside the editor: what it puts into the
    // text changes the project through the editor's own handler.
    {"on_readableWordsSearchEntry_changed", kPlain,
     [](ActionCall& c) { c.window.lessonTexts().SearchReadableWords(); }},
    {"on_readableWordsTreeView_row_activated", Signal::kRowActivated,
     [](ActionCall& c) { c.window.lessonTexts().InsertReadableWord(c.path); }},
    {"on_readablePhrasesTreeView_row_activated", Signal::kRowActivated,
     [](ActionCall& c) { c.window.lessonTexts().InsertReadablePhrase(c.path); }},
    {"on_checkAllLessonsButton_clicked", kPlain, CheckAllLessons, kChangesProject},
    {"on_checkAllLessonsMenuItem_activate", kPlain, CheckAllLessons, kChangesProject},

    // ---- Notebook ----
    // Leaving the Word Discovery page may calculate the teaching order.
    {"on_notebook_switch_page", Signal::kSwitchPage,
     [](ActionCall& c) { c.window.SwitchPage(static_cast<Page>(c.index)); }, kChangesProject},
};

// The row of `name` bound as `bound`, or nullptr.
const Action* FindAction(const char* name, Bound bound) {
  for (const Action& action : kActions) {
    if (action.bound == bound && std::strcmp(action.name, name) == 0) return &action;
  }
  return nullptr;
}

void Report(const char* name, const std::string& what) {
  LogError(std::string(name) + ": " + what);
  SimpleMessage(Translate("Error"), "dialog-error",
                Translate("An unexpected error occurred:") + "\n" + what);
}

// One connected signal: its row, the program, and what a language item adds.
struct Connection {
  const Action* action;
  ProgramState* program;
  int index = 0;
  std::string code;
};

// Runs the row of `connection` for a signal that brought `path` (row
// activations) or `index` (-1: none; the connection's own then): nothing
// while the main window does not exist (a signal while the windows are being
// built or destroyed); an action that changes the project through
// ChangeProject; and no exception ever reaches the toolkit's C code. Then
// the window's title follows the project's change flag, whatever the action
// changed.
void RunAction(const Connection& connection, GtkTreePath* path = nullptr, int index = -1) {
  ProgramState& program = *connection.program;
  if (!program.window) return;
  const Action& action = *connection.action;
  try {
    ActionCall call{program, *program.window,
                    path != nullptr ? Gtk::TreeModel::Path(path, true) : Gtk::TreeModel::Path(),
                    index >= 0 ? index : connection.index, connection.code};
    if (action.effect == Effect::kChangesProject) {
      ChangeProject(call.window, [&] { action.run(call); });
    } else {
      action.run(call);
    }
  } catch (const std::bad_alloc&) {
    // An action that changes the project has put it back already; the
    // others leave it as it was.
    LogError(std::string(action.name) + ": out of memory");
    SimpleMessage(Translate("Error"), "dialog-error", Translate(kOperationOutOfMemoryMessage));
  } catch (const Glib::Error& e) {
    Report(action.name, e.what());
  } catch (const std::exception& e) {
    Report(action.name, e.what());
  }
  if (program.window) program.window->UpdateTitle();
}

const Connection& ConnectionOf(gpointer data) { return *static_cast<const Connection*>(data); }

// The adapters, one per signature.
void PlainSignal(gpointer, gpointer data) { RunAction(ConnectionOf(data)); }

void RowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer data) {
  RunAction(ConnectionOf(data), path);
}

void Drag(GtkWidget*, GdkDragContext*, gpointer data) { RunAction(ConnectionOf(data)); }

void SwitchPage(GtkNotebook*, GtkWidget*, guint page, gpointer data) {
  RunAction(ConnectionOf(data), nullptr, static_cast<int>(page));
}

gboolean DeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  RunAction(ConnectionOf(data));
  return TRUE;
}

GCallback AdapterOf(Signal signal) {
  switch (signal) {
    case Signal::kPlain:
      return G_CALLBACK(PlainSignal);
    case Signal::kRowActivated:
      return G_CALLBACK(RowActivated);
    case Signal::kDrag:
      return G_CALLBACK(Drag);
    case Signal::kSwitchPage:
      return G_CALLBACK(SwitchPage);
    case Signal::kDeleteEvent:
      return G_CALLBACK(DeleteEvent);
  }
  return nullptr;
}

constexpr Signal kSignals[] = {Signal::kPlain, Signal::kRowActivated, Signal::kDrag,
                               Signal::kSwitchPage, Signal::kDeleteEvent};

void FreeConnection(gpointer data, GClosure*) { delete static_cast<Connection*>(data); }

void Connect(gpointer instance, const char* signal, const Action& action, ProgramState& program,
             GConnectFlags flags = GConnectFlags(0), int index = 0, std::string code = {}) {
  auto* connection = new Connection{&action, &program, index, std::move(code)};
  g_signal_connect_data(instance, signal, AdapterOf(action.signal), connection, FreeConnection,
                        flags);
}

// Connects the row of the code-bound `name` to `signal` of `instance`.
void ConnectInCode(gpointer instance, const char* signal, const char* name, ProgramState& program,
                   int index = 0, std::string code = {}) {
  const Action* action = FindAction(name, Bound::kInCode);
  if (action == nullptr) {
    LogError(std::string("no action named ") + name);
    return;
  }
  Connect(instance, signal, *action, program, GConnectFlags(0), index, std::move(code));
}

struct ConnectContext {
  ProgramState* program;
  std::vector<std::string> unknown;
};

void ConnectOne(::GtkBuilder*, GObject* object, const gchar* signalName, const gchar* handlerName,
                GObject* connectObject, GConnectFlags flags, gpointer userData) {
  auto* context = static_cast<ConnectContext*>(userData);
  // The actions belong to the program; an object given in the UI
  // definition's "object" attribute is not used.
  (void)connectObject;
  if (const Action* action = FindAction(handlerName, Bound::kByName)) {
    Connect(object, signalName, *action, *context->program,
            static_cast<GConnectFlags>(flags & G_CONNECT_AFTER));
    return;
  }
  LogWarning(std::string("no handler named ") + handlerName + " for the signal " + signalName);
  context->unknown.push_back(handlerName);
}

}  // namespace

std::vector<std::string> ConnectUiDefinitionActions(GtkBuilder& loader, ProgramState& program) {
  ConnectContext context{&program, {}};
  gtk_builder_connect_signals_full(loader.builder()->gobj(), ConnectOne, &context);
  return context.unknown;
}

void ConnectCodeActions(const GtkBuilder& loader, ProgramState& program) {
  ConnectInCode(loader.GetGObject("wordListWordColumn"), "clicked", "on_wordListWordColumn_clicked",
                program);
  ConnectInCode(loader.GetGObject("wordListFreqColumn"), "clicked", "on_wordListFreqColumn_clicked",
                program);
  ConnectInCode(loader.Require<Gtk::TreeView>("teachingOrderTreeView")->get_selection()->gobj(),
                "changed", "on_teachingOrderTreeView_change", program);
  ConnectInCode(loader.Require<Gtk::TreeView>("lessonTextsTreeView")->get_selection()->gobj(),
                "changed", "on_lessonTextsTreeView_change", program);
}

void ConnectLanguageItem(Gtk::MenuItem& item, const std::string& code, int row,
                         ProgramState& program) {
  ConnectInCode(item.gobj(), "activate", "on_interfaceMenuItem_activate", program, row, code);
}

std::vector<std::string> UiDefinitionHandlerNames() {
  std::vector<std::string> names;
  for (const Action& action : kActions) {
    if (action.bound == Bound::kByName) names.push_back(action.name);
  }
  return names;
}

void ChangeProject(TavlenWindow& window, const std::function<void()>& change) {
  GtkUiPort ui(window.renderer());
  if (!ChangeOrLeaveAsItWas(window.analysis(), ui, change)) window.ShowProject();
}

HandlerBlock::HandlerBlock(Glib::ObjectBase& object) : object_(object.gobj()) {
  for (Signal signal : kSignals) {
    g_signal_handlers_block_matched(object_, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                    reinterpret_cast<gpointer>(AdapterOf(signal)), nullptr);
  }
}

HandlerBlock::~HandlerBlock() {
  for (Signal signal : kSignals) {
    g_signal_handlers_unblock_matched(object_, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                      reinterpret_cast<gpointer>(AdapterOf(signal)), nullptr);
  }
}

}  // namespace tavlen
