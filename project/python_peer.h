// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: runs CPython, the reference reader and writer of the pickle
// format, on a script. Header-only; used by the project-file tests.
#ifndef TAVLEN_PROJECT_PYTHON_PEER_H_
#define TAVLEN_PROJECT_PYTHON_PEER_H_

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace tavlen::testing {

// Runs `python3 script.py args...` in `dir`; returns its standard output and
// sets *ok to whether it exited with status 0 (standard error is appended to
// the output on failure so that the test shows it).
inline std::string RunPython(const TempDir& dir, const std::string& script, const std::string& args,
                             bool* ok) {
  std::string script_path = dir.Write("peer.py", script);
  std::filesystem::path out = dir.path() / "peer.out";
  std::filesystem::path err = dir.path() / "peer.err";
  std::string command = "cd '" + dir.path().string() + "' && python3 '" + script_path + "' " +
                        args + " >'" + out.string() + "' 2>'" + err.string() + "'";
  int status = std::system(command.c_str());
  *ok = status == 0;
  std::string result = std::filesystem::exists(out) ? ReadFile(out) : "";
  if (!*ok && std::filesystem::exists(err)) result += "\n[stderr]\n" + ReadFile(err);
  return result;
}

// Python code shared by the scripts: a stand-in for the record class and a
// canonical text form of a value, the same form CanonicalForm() gives in C++.
inline const char* kPythonPrelude = R"PY(
import sys, pickle, io, pickletools

class WordAnalysis:
    pass

def canon(v):
    if v is None: return 'N'
    if v is True: return 'T'
    if v is False: return 'F'
    if isinstance(v, int): return 'I%d' % v if -2**63 <= v < 2**63 else 'Z'
    if isinstance(v, str): return 'S' + v.encode('utf-8').hex()
    if isinstance(v, list): return '[' + ','.join(canon(x) for x in v) + ']'
    if isinstance(v, tuple): return '(' + ','.join(canon(x) for x in v) + ')'
    if isinstance(v, dict): return '{' + ','.join(canon(k) + ':' + canon(x) for k, x in v.items()) + '}'
    if isinstance(v, WordAnalysis): return 'O' + canon(v.__dict__)
    raise TypeError(type(v))

def dumps_plain(v, proto):
    # Without the memo: every value is written where it occurs.
    f = io.BytesIO()
    p = pickle.Pickler(f, proto)
    p.fast = True
    p.dump(v)
    return f.getvalue()
)PY";

}  // namespace tavlen::testing

#endif  // TAVLEN_PROJECT_PYTHON_PEER_H_
