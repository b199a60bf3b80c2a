// The File menu's project commands (New, Open, Save, Save As, and Load for
// Open and the command line) are methods of TavlenWindow implemented in
// project_commands_gtk.cc; the two text exports are declared here.
#ifndef TAVLEN_PROJECT_PROJECT_COMMANDS_GTK_H_
#define TAVLEN_PROJECT_PROJECT_COMMANDS_GTK_H_

namespace tavlen {

class TavlenWindow;

// Save Teaching Order and Save Word List: a file chooser, then the text
// written in the form the record's encoding flags ask for (WriteExportFile);
// the default folder moves to the chosen file's folder.
void SaveTeachingOrderCommand(TavlenWindow& window);
void SaveWordListCommand(TavlenWindow& window);

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_PROJECT_COMMANDS_GTK_H_
