#include "ui/help_menu.h"

#include <gtk/gtk.h>

#include <filesystem>

#include "ui/app_info.h"
#include "ui/message_boxes.h"
#include "ui/translation.h"

namespace tavlen {

namespace {

constexpr char kFeedbackAddress[] = "https://www.keldra.org/tavlen/feedback/";
constexpr char kAssistantAddress[] = "https://www.keldra.org/tavlen/help/agent/";

}  // namespace

void OpenInBrowser(const std::string& uri) {
  GError* error = nullptr;
  if (!gtk_show_uri_on_window(nullptr, uri.c_str(), GDK_CURRENT_TIME, &error)) {
    LogDebug(std::string("browser: ") + (error ? error->message : uri));
    g_clear_error(&error);
  }
}

void ShowHelpPage(const std::string& programFolder, const std::string& languageCode) {
  const std::filesystem::path page =
      std::filesystem::path(programFolder) / "Help" / ("TavlenHelp-" + languageCode + ".htm");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(page, ec)) {
    SimpleMessage(Translate("Warning"), "dialog-warning",
                  Translate("The help file was not found."));
    return;
  }
  // A proper file address, also for paths that start with "/".
  gchar* uri = g_filename_to_uri(std::filesystem::absolute(page, ec).c_str(), nullptr, nullptr);
  if (uri) {
    OpenInBrowser(uri);
    g_free(uri);
  }
}

void OpenFeedbackForm() { OpenInBrowser(kFeedbackAddress); }

void OpenAssistantPage() { OpenInBrowser(kAssistantAddress); }

void ShowAboutMessage() {
  const std::string text =
      std::string("Tavlen version ") + progVersion + "\n" +
      Translate("Made by the Keldra literacy team.") + "\n\n" + "© " + progYear + " Keldra" +
      "\n\n" +
      Translate(
          "This is a tool that helps in preparing a primer.\nThe program loads language "
          "texts, counts words\nand letters, and suggests a teaching order for\n"
          "introducing the letters in a primer.");
  SimpleMessage(Translate("About"), "dialog-information", text);
}

}  // namespace tavlen
