// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where signals meet Handler: the handler names of the UI
// definition bound to its methods, and the handlers connected in code.
// gtkmm's Gtk::Builder cannot bind by name, so the C loader's
// gtk_builder_connect_signals_full is given a table from name to a small
// C callback of the signal's own signature that calls the method.
#include <cstring>
#include <exception>
#include <new>

#include "analysis/record_guard.h"
#include "ui/gtk_builder.h"
#include "ui/handler.h"
#include "ui/handler_block.h"
#include "ui/message_boxes.h"
#include "ui/translation.h"

namespace tavlen {

namespace {

// Logs the failure under the handler's name and shows it to the user, with the exception text
// placed below the translated heading.
void Report(const char* name, const std::string& what) {
  LogError(std::string(name) + ": " + what);
  SimpleMessage(Translate("Error"), "dialog-error",
                Translate("An unexpected error occurred:") + "\n" + what);
}

// Runs a handler body while the main window exists (a signal while the
// windows are being built or destroyed does nothing); an exception never
// reaches the toolkit's C code. Then the window's title follows the
// project's change flag.
template <class F>
void Guarded(const char* name, const Handler& handler, F&& body) {
  // With no window, both the body and the title update below are skipped, since the title update
  // needs the window.
  if (!handler.HasWindow()) return;
  try {
    // Out of memory is caught first so that it gets its own message rather than the generic
    // report.
    body();
  } catch (const std::bad_alloc&) {
    // The handlers that change the project put it back themselves; the
    // others leave it as it was.
    LogError(std::string(name) + ": out of memory");
    SimpleMessage(Translate("Error"), "dialog-error", Translate(kOperationOutOfMemoryMessage));
  } catch (const Glib::Error& e) {
    Report(name, e.what());
  } catch (const std::exception& e) {
    Report(name, e.what());
  }
  // Whatever the handler changed, the title shows whether changes are unsaved.
  handler.UpdateWindowTitle();
}

// The user data of every table callback is the Handler given to ConnectHandlerSignals.
Handler* AsHandler(gpointer data) { return static_cast<Handler*>(data); }

// Each method gets its own callback, chosen at compile time. The (instance, user data) signature
// fits signals that pass nothing else, such as clicked, activate, toggled and changed.
template <void (Handler::*M)()>
void NoArgs(gpointer, gpointer data) {
  Guarded("handler", *AsHandler(data), [&] { (AsHandler(data)->*M)(); });
}

// The C toggle button is wrapped into its gtkmm object before the method sees it.
template <void (Handler::*M)(Gtk::ToggleButton*)>
void Toggled(GtkToggleButton* button, gpointer data) {
  Guarded("toggled", *AsHandler(data), [&] { (AsHandler(data)->*M)(Glib::wrap(button)); });
}

gboolean DeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  // The value stays true when Guarded skips the body or the handler throws, so a failed or
  // windowless close request never destroys the window.
  bool stop = true;
  Guarded("delete-event", *AsHandler(data),
          [&] { stop = AsHandler(data)->on_mainWindow_delete_event(); });
  return stop;
}

template <void (Handler::*M)(const Gtk::TreeModel::Path&, Gtk::TreeViewColumn*)>
void RowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn* column, gpointer data) {
  Guarded("row-activated", *AsHandler(data),
          [&] { (AsHandler(data)->*M)(Gtk::TreeModel::Path(path, true), Glib::wrap(column)); });
}

template <void (Handler::*M)(const Glib::RefPtr<Gdk::DragContext>&)>
void Drag(GtkWidget*, GdkDragContext* context, gpointer data) {
  Guarded("drag", *AsHandler(data), [&] { (AsHandler(data)->*M)(Glib::wrap(context, true)); });
}

void SwitchPage(GtkNotebook*, GtkWidget* page, guint index, gpointer data) {
  Guarded("switch-page", *AsHandler(data),
          [&] { AsHandler(data)->on_notebook_switch_page(Glib::wrap(page), index); });
}

struct Binding {
  const char* name;
  GCallback callback;
};

// For example, TAVLEN_NOARGS(on_quitMenuItem_activate) yields {"on_quitMenuItem_activate",
// G_CALLBACK(NoArgs<&Handler::on_quitMenuItem_activate>)}, and the stringizing # keeps the name
// and the method identical.
#define TAVLEN_NOARGS(name) \
  { #name, G_CALLBACK((NoArgs <&Handler::name>)) }

// Every callback here is a distinct function, which HandlerBlock relies on to find the table's
// handlers by function. The selection and language handlers are connected through sigc++ slots, so
// they are not listed here and are not blocked.
const Binding kBindings[] = {
    {"on_mainWindow_delete_event", G_CALLBACK(DeleteEvent)},
    TAVLEN_NOARGS(on_quitMenuItem_activate),
    TAVLEN_NOARGS(on_newProjectMenuItem_activate),
    TAVLEN_NOARGS(on_openProjectMenuItem_activate),
    TAVLEN_NOARGS(on_saveProjectMenuItem_activate),
    TAVLEN_NOARGS(on_saveProjectAsMenuItem_activate),
    TAVLEN_NOARGS(on_saveTeachingOrderMenuItem_activate),
    TAVLEN_NOARGS(on_saveWordListMenuItem_activate),
    TAVLEN_NOARGS(on_exportPrimerPlanMenuItem_activate),
    TAVLEN_NOARGS(on_printPrimerPlanMenuItem_activate),
    TAVLEN_NOARGS(on_selectFontMenuItem_activate),
    TAVLEN_NOARGS(on_helpMenuItem_activate),
    TAVLEN_NOARGS(on_openSampleProjectMenuItem_activate),
    TAVLEN_NOARGS(on_feedbackMenuItem_activate),
    TAVLEN_NOARGS(on_AIAssistantMenuItem_activate),
    TAVLEN_NOARGS(on_aboutMenuItem_activate),
    TAVLEN_NOARGS(on_addTextsButton_clicked),
    TAVLEN_NOARGS(on_chooseLexiconButton_clicked),
    TAVLEN_NOARGS(on_showFullPathCheckButton_toggled),
    {"on_affixesRadioButton_toggled",
     G_CALLBACK((Toggled<&Handler::on_affixesRadioButton_toggled>))},
    TAVLEN_NOARGS(on_editAffixesButton_clicked),
    {"on_countWordRadioButton_toggled",
     G_CALLBACK((Toggled<&Handler::on_countWordRadioButton_toggled>))},
    TAVLEN_NOARGS(on_wordBreakingCharsButton_clicked),
    TAVLEN_NOARGS(on_digraphsButton_clicked),
    TAVLEN_NOARGS(on_separateDiacriticsCheckButton_toggled),
    TAVLEN_NOARGS(on_filterTextEntry_changed),
    {"on_wordListTreeView_row_activated",
     G_CALLBACK((RowActivated<&Handler::on_wordListTreeView_row_activated>))},
    TAVLEN_NOARGS(on_addSightWordsButton_clicked),
    TAVLEN_NOARGS(on_removeSightWordsButton_clicked),
    {"on_teachingOrderTreeView_row_activated",
     G_CALLBACK((RowActivated<&Handler::on_teachingOrderTreeView_row_activated>))},
    {"on_teachingOrderTreeView_drag_begin",
     G_CALLBACK((Drag<&Handler::on_teachingOrderTreeView_drag_begin>))},
    {"on_teachingOrderTreeView_drag_end",
     G_CALLBACK((Drag<&Handler::on_teachingOrderTreeView_drag_end>))},
    TAVLEN_NOARGS(on_lessonTextsTextBuffer_changed),
    TAVLEN_NOARGS(on_lessonTextsFilterTextEntry_changed),
    {"on_notebook_switch_page", G_CALLBACK(SwitchPage)},
};

#undef TAVLEN_NOARGS

struct ConnectContext {
  Handler* handler;
  std::vector<std::string> unknown;
};

void ConnectOne(::GtkBuilder*, GObject* object, const gchar* signalName, const gchar* handlerName,
                GObject* connectObject, GConnectFlags flags, gpointer userData) {
  // The context lives on the stack of ConnectHandlerSignals, which returns only after
  // gtk_builder_connect_signals_full has made every call.
  auto* context = static_cast<ConnectContext*>(userData);
  // The search is linear by name and the first entry with that name wins, so a later entry with a
  // duplicate name would never be used.
  for (const auto& binding : kBindings) {
    if (std::strcmp(binding.name, handlerName) != 0) continue;
    // The handler object is the program's one Handler; an object given in
    // the UI definition's "object" attribute is not used.
    (void)connectObject;
    // Only G_CONNECT_AFTER is kept from the UI definition's flags. A swapped connection is
    // dropped, so the callback always receives the Handler as its last argument.
    g_signal_connect_data(object, signalName, binding.callback, context->handler, nullptr,
                          static_cast<GConnectFlags>(flags & G_CONNECT_AFTER));
    return;
  }
  LogWarning(std::string("no handler named ") + handlerName + " for the signal " + signalName);
  // A name used by several signals is reported once for each signal.
  context->unknown.push_back(handlerName);
}

}  // namespace

std::vector<std::string> ConnectHandlerSignals(GtkBuilder& loader, Handler& handler) {
  ConnectContext context{&handler, {}};
  // GtkBuilder calls ConnectOne once for each signal the loaded definition declares.
  gtk_builder_connect_signals_full(loader.builder()->gobj(), ConnectOne, &context);
  return context.unknown;
}

void ConnectSelectionSignals(GtkBuilder& loader, Handler& handler) {
  // Require throws std::runtime_error if the tree view is missing. The lambdas capture the handler
  // by reference, so the handler must outlive both tree views.
  loader.Require<Gtk::TreeView>("teachingOrderTreeView")
      ->get_selection()
      ->signal_changed()
      .connect([&handler] {
        Guarded("selection", handler, [&] { handler.on_teachingOrderTreeView_change(); });
      });
  loader.Require<Gtk::TreeView>("lessonTextsTreeView")
      ->get_selection()
      ->signal_changed()
      .connect([&handler] {
        Guarded("selection", handler, [&] { handler.on_lessonTextsTreeView_change(); });
      });
}

void ConnectLanguageItem(Gtk::MenuItem& item, const std::string& code, int row, Handler& handler) {
  Gtk::MenuItem* self = &item;
  // The item is captured as a pointer and the code by value, so the slot does not depend on the
  // caller's string after this call returns.
  item.signal_activate().connect([self, code, row, &handler] {
    Guarded("language", handler, [&] { handler.on_interfaceMenuItem_activate(self, code, row); });
  });
}

HandlerBlock::HandlerBlock(Glib::ObjectBase& object) : object_(object.gobj()) {
  for (const auto& binding : kBindings) {
    // Blocks every handler on this object whose C function is one of the table's callbacks,
    // whatever its user data. GLib counts blocks, so nested HandlerBlocks on one object unblock
    // only when the last of them is destroyed.
    g_signal_handlers_block_matched(object_, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                    reinterpret_cast<gpointer>(binding.callback), nullptr);
  }
}

HandlerBlock::~HandlerBlock() {
  // Unblocks with the same match as the constructor, undoing exactly one block for each matched
  // handler.
  for (const auto& binding : kBindings) {
    g_signal_handlers_unblock_matched(object_, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                      reinterpret_cast<gpointer>(binding.callback), nullptr);
  }
}

std::vector<std::string> BoundHandlerNames() {
  std::vector<std::string> names;
  // The names come out in table order, beginning with on_mainWindow_delete_event.
  for (const auto& binding : kBindings) names.push_back(binding.name);
  return names;
}

}  // namespace tavlen
