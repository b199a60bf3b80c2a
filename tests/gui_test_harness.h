// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the running program as a user does: clicking its buttons and
// menu items, answering its modal dialogs while the program's own modal code
// runs, and letting the main loop run meanwhile. The one harness of the GUI
// tests, the help pages' screenshot driver and the window benchmarks; it
// needs GTK only (no test or benchmark library).
//
// Typical use:
//
//   DialogAnswerer yes(1);               // answers the next modal dialog "yes"
//   Activate(loader.GetGObject("quitMenuItem"));  // File > Quit
//   EXPECT_EQ(yes.title(), "Confirm quit");
//
//   DialogScript script({{Gtk::RESPONSE_OK, ChooseName(folder, "x")},  // the chooser
//                        {Gtk::RESPONSE_OK}});                         // its message
#ifndef TAVLEN_TESTS_GUI_TEST_HARNESS_H_
#define TAVLEN_TESTS_GUI_TEST_HARNESS_H_

#include <gtkmm.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tavlen::testing {

// Runs the GTK main context until no event is pending.
void PumpEvents();

// Runs the main context until `done` is true or `timeoutMs` passed; returns
// `done()`.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Clicks `widget`, a button, or chooses it, a menu item, as the user does:
// its signal runs the action bound to it. False when it is neither.
bool Activate(GObject* widget);

// Presses `key` with `modifiers` in `window` as the keyboard does (the event
// goes to the window's focus and key bindings, the grabs of modal dialogs
// respected), then runs the events it caused.
void PressKey(Gtk::Window& window, guint key, GdkModifierType modifiers = GdkModifierType(0));

// The first toplevel window that is a dialog, mapped and modal, other than
// `except`; nullptr when there is none.
GtkDialog* ShownModalDialog(GtkWidget* except = nullptr);

// Answers the modal dialogs of one command in turn (a chooser, then the
// message it leads to, then the chooser shown again, ...), from a timeout of
// the main loop. Each step answers the next modal dialog that becomes
// visible once the dialog of the step before has left the screen, since a
// file chooser checks the chosen name before it closes; a step that names
// the dialog's id in the UI definition answers that dialog as soon as it is
// on the screen, also while another one stands over it (a dialog that stays
// shown under the message boxes of its own loop). `fill` may set the
// dialog's widgets before the answer. A file chooser still busy reading its
// folder may let a click pass; like a user, the script clicks again every
// half second while the chooser stays. Create it right before the call that
// runs the dialogs; the source is removed when the object is destroyed,
// whether every step was answered or not.
class DialogScript {
 public:
  using Fill = std::function<void(Gtk::Dialog& dialog)>;
  // The answer a user gives most: OK in a file chooser or a message dialog,
  // response id 1 (the accepting button) in the program's own dialogs.
  static constexpr int kUsualAnswer = -10000;
  struct Step {
    int response;
    Fill fill = {};
    std::string id = {};
  };
  struct Options {
    // How often the screen is looked at.
    int pollMs = 20;
    // After the last step, every further dialog is answered as that step
    // says, for as long as the script exists.
    bool repeatLastStep = false;
    // After its last step the script watches the last dialog until it has
    // left the screen, clicking again where a chooser let the click pass.
    bool watchUntilGone = true;
    // Dialogs the script leaves alone (the caller answers them itself).
    std::function<bool(Gtk::Dialog& dialog)> skip = {};
  };

  DialogScript(std::initializer_list<Step> steps);
  explicit DialogScript(std::vector<Step> steps);
  DialogScript(std::vector<Step> steps, Options options);
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  size_t answered() const { return titles_.size(); }
  // True once every step has answered its dialog.
  bool done() const { return next_ == steps_.size(); }
  // For each dialog answered, in order: its window title, the texts of its
  // visible labels joined with line breaks (as shown, before `fill`), and its
  // id in the UI definition ("" for dialogs made in code).
  const std::vector<std::string>& titles() const { return titles_; }
  const std::vector<std::string>& texts() const { return texts_; }
  const std::vector<std::string>& ids() const { return ids_; }
  // When the last dialog was answered (g_get_monotonic_time), 0 before.
  gint64 answeredAt() const { return answeredAt_; }

 private:
  static gboolean Poll(gpointer self);
  // The dialog `step` answers now, or nullptr.
  GtkDialog* Find(const Step& step);
  void Answer(GtkDialog* dialog, const Step& step);

  std::vector<Step> steps_;
  Options options_;
  size_t next_ = 0;
  std::vector<std::string> titles_;
  std::vector<std::string> texts_;
  std::vector<std::string> ids_;
  gint64 answeredAt_ = 0;
  // The dialog answered last while it is still on the screen (a reference
  // is held), its answer, and the polls since its last click.
  GtkWidget* lastDialog_ = nullptr;
  int lastResponse_ = 0;
  int polls_ = 0;
  guint source_ = 0;
};

// Answers the NEXT modal dialog that becomes visible (message boxes, the
// program's dialogs, file and font choosers): `fill` may set the dialog's
// widgets, then `response` is emitted. A script of one step that does not
// stay to watch the dialog leave.
class DialogAnswerer {
 public:
  using Fill = DialogScript::Fill;
  explicit DialogAnswerer(int response, Fill fill = {});

  bool answered() const { return script_.answered() > 0; }
  // The answered dialog's window title, the texts of its visible labels
  // joined with line breaks, and its builder id ("" for dialogs made in
  // code); empty until answered.
  const std::string& title() const;
  const std::string& text() const;
  const std::string& id() const;

 private:
  DialogScript script_;
};

}  // namespace tavlen::testing

#endif  // TAVLEN_TESTS_GUI_TEST_HARNESS_H_
