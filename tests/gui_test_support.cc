#include "tests/gui_test_support.h"

#include <cstdlib>
#include <fstream>

#include "app/gtk_builder.h"
#include "app/handler.h"
#include "app/tavlen_window.h"
#include "app/vernacular_renderer.h"

namespace tavlen::testing {

namespace fs = std::filesystem;

void PumpEvents() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

bool PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  const gint64 end = g_get_monotonic_time() + static_cast<gint64>(timeout_ms) * 1000;
  while (!done() && g_get_monotonic_time() < end) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(5000);
  }
  return done();
}

namespace {

void CollectLabels(GtkWidget* widget, std::string& out) {
  if (GTK_IS_BUTTON(widget)) return;  // the answers are not part of the text
  if (GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget)) {
    const char* text = gtk_label_get_text(GTK_LABEL(widget));
    if (text && *text) {
      if (!out.empty()) out += '\n';
      out += text;
    }
  }
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c; c = c->next) CollectLabels(GTK_WIDGET(c->data), out);
    g_list_free(children);
  }
}

}  // namespace

DialogAnswerer::DialogAnswerer(int response, Fill fill)
    : response_(response), fill_(std::move(fill)) {
  source_ = g_timeout_add(20, &DialogAnswerer::Poll, this);
}

DialogAnswerer::~DialogAnswerer() {
  if (source_ != 0) g_source_remove(source_);
}

gboolean DialogAnswerer::Poll(gpointer data) {
  auto* self = static_cast<DialogAnswerer*>(data);
  GList* toplevels = gtk_window_list_toplevels();
  GtkDialog* found = nullptr;
  for (GList* t = toplevels; t; t = t->next) {
    GtkWidget* w = GTK_WIDGET(t->data);
    if (GTK_IS_DIALOG(w) && gtk_widget_get_mapped(w) && gtk_window_get_modal(GTK_WINDOW(w))) {
      found = GTK_DIALOG(w);
      break;
    }
  }
  g_list_free(toplevels);
  if (!found) return G_SOURCE_CONTINUE;
  const char* title = gtk_window_get_title(GTK_WINDOW(found));
  self->title_ = title ? title : "";
  const char* id = gtk_buildable_get_name(GTK_BUILDABLE(found));
  self->id_ = id ? id : "";
  self->text_.clear();
  CollectLabels(gtk_dialog_get_content_area(found), self->text_);
  if (self->fill_) self->fill_(*Glib::wrap(found));
  self->answered_ = true;
  self->source_ = 0;
  gtk_dialog_response(found, self->response_);
  return G_SOURCE_REMOVE;
}

std::string BuildProgramFolder() { return TAVLEN_BINARY_DIR; }

TestApp::TestApp(TestAppOptions options) {
  if (const char* h = std::getenv("HOME")) old_home_ = h;
  old_cwd_ = fs::current_path();
  setenv("HOME", home_.path().c_str(), 1);

  program_folder_ = BuildProgramFolder();
  if (options.langsJson || options.removeLangsJson) {
    program_copy_ = std::make_unique<TempDir>();
    const fs::path src(BuildProgramFolder());
    const fs::path dst = program_copy_->path();
    fs::copy_file(src / "Tavlen.glade", dst / "Tavlen.glade");
    fs::copy(src / "translations", dst / "translations", fs::copy_options::recursive);
    if (fs::exists(src / "Help")) fs::copy(src / "Help", dst / "Help", fs::copy_options::recursive);
    if (options.removeLangsJson) fs::remove(dst / "translations" / "langs.json");
    if (options.langsJson) program_copy_->Write("translations/langs.json", *options.langsJson);
    program_folder_ = dst.string();
  }
  if (options.settings) {
    fs::create_directories(settingsFile().parent_path());
    std::ofstream(settingsFile(), std::ios::binary) << *options.settings;
  }
  state_ = std::make_unique<ProgramState>();
  StartupOptions startup;
  startup.programFolder = program_folder_;
  startup.arguments = options.arguments;
  startup.startSplash = false;
  exit_status_ = StartUp(startup, *state_);
  PumpEvents();
}

TestApp::~TestApp() {
  state_.reset();
  PumpEvents();
  if (old_home_) setenv("HOME", old_home_->c_str(), 1);
  std::error_code ec;
  fs::current_path(old_cwd_, ec);
}

TavlenWindow& TestApp::window() { return *state_->window; }
Handler& TestApp::handler() { return *state_->handler; }
GtkBuilder& TestApp::builder() { return *state_->builder; }
VernacularRenderer& TestApp::renderer() { return *state_->renderer; }

fs::path TestApp::settingsFile() const {
  return home_.path() / ".config" / "Tavlen" / "Tavlen.ini";
}

std::string TestApp::SettingsText() const {
  std::error_code ec;
  if (!fs::exists(settingsFile(), ec)) return {};
  return ReadFile(settingsFile());
}

}  // namespace tavlen::testing
