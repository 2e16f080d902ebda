#pragma once

#include <QString>

#include <iosfwd>
#include <limits>

// GoogleTest would print a QString as raw bytes.
void PrintTo(const QString& text, std::ostream* os);
// For failure messages: EXPECT_TRUE(ok) << error;
std::ostream& operator<<(std::ostream& os, const QString& text);

namespace testsupport {

// The tolerance of coordinates that exact constructions give.
constexpr double kTol = 1e-9;

// Values no coordinate or size may take.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The argument vector of the application objects that tests build.
inline int g_argc = 1;
inline char g_programName[] = "Kestrad";
inline char* g_argv[] = {g_programName, nullptr};

// The bound of the tests that guard against a walk going quadratic on hostile
// input: far above a sound run on a busy machine under the sanitizers, far
// below the quadratic one.
constexpr int kQuickWorkMs = 8000;

// The private folder (mode 0700) of this test process; XDG_CONFIG_HOME,
// XDG_CONFIG_DIRS, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR live in it.
QString PrivateDir();

// A new empty folder inside PrivateDir(), for one test's files.
QString MakeScratchDir(const QString& hint);

// Permissions do not bind root, and CI runs as root. A test of what a
// permission refuses starts with
//     if (testsupport::RerunUnprivileged()) return;
// As root this runs the same test again in a child process as the user
// "nobody", records a failure unless the child passed it (a skip in the child
// fails too), and answers true. As any other user it answers false and the
// test goes on.
bool RerunUnprivileged();

}  // namespace testsupport
