/*
 * Binds the dialog and its text view from the global builder when it is constructed.
 */
#include "analysis/affixes_dialog.h"

#include "app/app_globals.h"
#include "app/gtk_builder.h"

namespace tavlen {

AffixesDialog::AffixesDialog()
    : text_(*myGlobalBuilder, "affixesDialog", "affixesDialogTextView"),
      dialog(text_.dialog),
      textView(text_.textview) {}

}  // namespace tavlen
