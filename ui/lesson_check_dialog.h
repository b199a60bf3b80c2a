// SPDX-License-Identifier: GPL-3.0-or-later
// "Check All Lessons…": the figures of every lesson text in one table, from
// which a double-click opens a lesson and "Save as Text…" writes the table
// as tab-separated text.
#ifndef TAVLEN_UI_LESSON_CHECK_DIALOG_H_
#define TAVLEN_UI_LESSON_CHECK_DIALOG_H_

#include <gtkmm.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "lessons/lesson_figures.h"

namespace tavlen {

class VernacularRenderer;
class WordAnalysis;

// The response of the dialog's "Save as Text…" button, which keeps it open.
inline constexpr int kLessonCheckSaveResponse = 2;
// The response of a double-clicked row.
inline constexpr int kLessonCheckOpenResponse = 1;

// Shows `table` (CheckAllLessons of `record`) in a modal dialog over `parent`
// until it is closed: the lesson's number, its letter or sight words, its
// running words ("no text" without a text), its readable share, its
// untaught words, its number of new words, the practice of its letter or
// sight words and its longest sentence. "Save as Text…" asks for a file and
// writes LessonCheckTableText(table) there as the other exports are written
// (the record's encoding decides the form). Returns the index of the lesson
// double-clicked, or std::nullopt when the dialog was closed.
std::optional<size_t> RunLessonCheckDialog(Gtk::Window& parent,
                                           const std::vector<LessonCheck>& table,
                                           const WordAnalysis& record,
                                           const VernacularRenderer& renderer);

}  // namespace tavlen

#endif  // TAVLEN_UI_LESSON_CHECK_DIALOG_H_
