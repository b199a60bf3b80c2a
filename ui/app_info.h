// SPDX-License-Identifier: GPL-3.0-or-later
// The program's fixed names and numbers.
#ifndef TAVLEN_UI_APP_INFO_H_
#define TAVLEN_UI_APP_INFO_H_

namespace tavlen {

// Translation domain of the message catalogs and of the loader; name of the
// logger.
inline constexpr char APP_NAME[] = "Tavlen";
// The version shown in the About message; CMake's project version.
inline constexpr char progVersion[] = TAVLEN_VERSION;
inline constexpr char progYear[] = "2025";
// The desktop's name of the program: its icon, desktop entry and metainfo.
inline constexpr char kAppId[] = "org.keldra.Tavlen";
// The maker's page of the program.
inline constexpr char kWebsite[] = "https://www.keldra.org/tavlen/";
// Writes the debug messages of the logger too.
inline constexpr bool DEBUG = false;

}  // namespace tavlen

#endif  // TAVLEN_UI_APP_INFO_H_
