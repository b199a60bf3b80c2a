// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_menu.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "analysis/word_analysis.h"
#include "project/sample_project.h"
#include "ui/message_boxes.h"
#include "ui/project_commands.h"
#include "ui/tavlen_window.h"
#include "ui/translation.h"

namespace tavlen {

namespace {

// Passed unchanged to OpenInBrowser by the two handlers below.
constexpr char kFeedbackAddress[] = "https://www.keldra.org/tavlen/feedback/";
constexpr char kAssistantAddress[] = "https://www.keldra.org/tavlen/help/agent/";

// The default starter. It asks GTK to show the address without a parent window. On failure, the
// GError's message goes into *error, or a fixed text when there is no GError, and the error is
// freed before returning false.
bool StartDesktopBrowser(const std::string& uri, std::string* error) {
  GError* gerror = nullptr;
  if (gtk_show_uri_on_window(nullptr, uri.c_str(), GDK_CURRENT_TIME, &gerror)) return true;
  *error = gerror ? gerror->message : "unknown reason";
  g_clear_error(&gerror);
  return false;
}

// A function-local static, so OpenInBrowser and SetBrowserStarter share the same starter object
// for the whole run, created on first use.
BrowserStarter& CurrentBrowserStarter() {
  static BrowserStarter starter = StartDesktopBrowser;
  return starter;
}

}  // namespace

BrowserStarter SetBrowserStarter(BrowserStarter starter) {
  // The starter in use is moved out first so the caller gets it back to restore later, as
  // FakeBrowser's destructor does. The slot is refilled at once and is never left empty.
  BrowserStarter old = std::move(CurrentBrowserStarter());
  CurrentBrowserStarter() = starter ? std::move(starter) : BrowserStarter(StartDesktopBrowser);
  return old;
}

void OpenInBrowser(const std::string& uri) {
  std::string error;
  if (CurrentBrowserStarter()(uri, &error)) return;
  LogWarning("No web browser for " + uri + ": " + error);
  SimpleMessage(Translate("Warning"), "dialog-warning",
                Translate("No web browser could be started to open this address:") + "\n" + uri +
                    "\n\n" + Translate("Copy the address into a web browser to open it."));
}

void ShowHelpPage(const std::string& programFolder, const std::string& languageCode) {
  const std::filesystem::path page =
      std::filesystem::path(programFolder) / "Help" / ("TavlenHelp-" + languageCode + ".htm");
  // The error_code overload does not throw. A path that cannot be examined counts as no file and
  // gets the same warning.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(page, ec)) {
    SimpleMessage(Translate("Warning"), "dialog-warning",
                  Translate("The help file was not found."));
    return;
  }
  // A proper file address, also for paths that start with "/".
  gchar* uri = g_filename_to_uri(std::filesystem::absolute(page, ec).c_str(), nullptr, nullptr);
  // g_filename_to_uri returns null when it cannot convert the path, and then nothing is opened.
  // The string it returns belongs to this function and is freed with g_free.
  if (uri) {
    OpenInBrowser(uri);
    g_free(uri);
  }
}

void OpenFeedbackForm() { OpenInBrowser(kFeedbackAddress); }

void OpenAssistantPage() { OpenInBrowser(kAssistantAddress); }

void OpenSampleProject(const std::string& programFolder, const std::string& userFolder,
                       TavlenWindow& window) {
  // When the user declines, the function ends here before anything is copied, so no new copy file
  // appears in userFolder.
  if (!window.projectCommands().SettleUnsavedChanges(
          Translate("Confirm clear data"),
          Translate("There is unsaved data. Open a project anyway?"))) {
    return;
  }
  const std::string sample = (std::filesystem::path(programFolder) / kSampleProjectPath).string();
  // On failure, CopySampleProject returns no path and fills error. A missing shipped sample gets a
  // warning; any other kind gets an error that names the target folder.
  SampleCopyError error;
  std::optional<std::string> copy =
      CopySampleProject(sample, userFolder, Translate("Sample project (Lingala)"), &error);
  if (!copy) {
    LogWarning("Cannot copy the sample project: " + error.detail);
    if (error.kind == SampleCopyError::kSampleMissing) {
      SimpleMessage(Translate("Warning"), "dialog-warning",
                    Translate("The sample project was not found."));
    } else {
      SimpleMessage(Translate("Error"), "dialog-error",
                    Translate("The sample project could not be copied into this folder:") + "\n" +
                        userFolder + "\n\n" +
                        Translate("Check that the folder exists, that you may write in it and "
                                  "that the disk is not full."));
    }
    return;
  }
  ProjectCommands& commands = window.projectCommands();
  // The copy's file name includes its extension. For example, the second copy is "Sample project
  // (Lingala) (2).tvdata", and the project name must equal exactly that after loading.
  commands.LoadProject(*copy);
  // Load reports its own failures; the copy is open exactly when the
  // project's name became the copy's.
  if (commands.location().projectName != std::filesystem::path(*copy).filename().string()) return;
  SimpleMessage(
      Translate("Information"), "dialog-information",
      Translate("Tavlen made a copy of the sample project for you and opened it:") + "\n" + *copy +
          "\n\n" +
          Translate("Try everything in this copy and save your changes there: the sample itself\n"
                    "stays as it was. Each time you open the sample project, a new copy is made\n"
                    "beside the earlier ones."));
}

}  // namespace tavlen
