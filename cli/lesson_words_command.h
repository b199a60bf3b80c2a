// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli lesson-words: the words a learner can read at a lesson of a saved
// project, as the list beside the lesson-text editor shows them.
#ifndef TAVLEN_CLI_LESSON_WORDS_COMMAND_H_
#define TAVLEN_CLI_LESSON_WORDS_COMMAND_H_

#include <string>
#include <vector>

namespace tavlen::cli {

std::string LessonWordsHelp();
int RunLessonWordsCommand(const std::vector<std::string>& args);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_LESSON_WORDS_COMMAND_H_
