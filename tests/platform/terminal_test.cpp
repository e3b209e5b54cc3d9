// The terminal device on a pseudo-terminal: what it does to the terminal's
// mode, what reaches the screen, the keys it reads, and the terminal put
// back when the process is stopped or ended by a signal.
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/signals.h"

namespace skarmix {
namespace {

constexpr std::string_view Restore = "\x1b[0 q\x1b[?25h\x1b[?1049l\x1b[0m";

class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
      slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    Resize(25, 80);
  }
  ~Pty() {
    if (slave_ >= 0) close(slave_);
    CloseMaster();
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int slave() const { return slave_; }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  void Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  void Type(std::string_view keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size()));
  }
  termios Mode() const {
    termios mode{};
    tcgetattr(slave_, &mode);
    return mode;
  }

  // Reads what the terminal was sent until TEXT is among it (five seconds
  // at most); true when it came. What came before it is dropped.
  bool Shows(std::string_view text) {
    for (;;) {
      size_t at = output_.find(text);
      if (at != std::string::npos) {
        output_.erase(0, at + text.size());
        return true;
      }
      pollfd p{master_, POLLIN, 0};
      char buffer[4096];
      ssize_t n = poll(&p, 1, 5000) > 0 ? read(master_, buffer, sizeof buffer) : 0;
      if (n <= 0) return false;
      output_.append(buffer, static_cast<size_t>(n));
    }
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string output_;
};

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// The keys' mode: no line editing, no echo, Ctrl-C and Ctrl-\\ as keys, and
// the suspend key still a signal.
bool Raw(const termios& mode) {
  return !(mode.c_lflag & (ICANON | ECHO)) && !(mode.c_iflag & (ICRNL | IXON)) &&
         (mode.c_lflag & ISIG) && mode.c_cc[VINTR] == _POSIX_VDISABLE &&
         mode.c_cc[VQUIT] == _POSIX_VDISABLE && mode.c_cc[VSUSP] != _POSIX_VDISABLE;
}

TEST(TerminalDevice, StartTakesTheTerminalAndStopPutsItBackOnce) {
  Pty pty;
  ASSERT_GE(pty.slave(), 0);
  termios before = pty.Mode();
  int stops = 0;
  TerminalDevice device(pty.slave(), [&stops] { ++stops; });
  EXPECT_EQ(device.TerminalRows(), 25);
  EXPECT_EQ(device.TerminalColumns(), 80);
  device.Stop();  // without Start: nothing to undo
  EXPECT_EQ(stops, 0);
  device.Start(25);
  EXPECT_TRUE(device.Started());
  EXPECT_TRUE(Raw(pty.Mode()));
  EXPECT_TRUE(pty.Shows("\x1b[?1049h\x1b[?25l"));
  device.Stop();
  device.Stop();
  EXPECT_FALSE(device.Started());
  EXPECT_TRUE(SameMode(pty.Mode(), before));
  EXPECT_TRUE(pty.Shows(Restore));
  EXPECT_EQ(stops, 1);
}

TEST(TerminalDevice, FramesShowAndATooSmallTerminalGetsANoticeUntilItGrows) {
  Pty pty;
  TerminalDevice device(pty.slave());
  device.Start(25);
  ScreenMemory screen;
  for (int x = 1; x <= 5; ++x) screen.At(x, 1).Char = static_cast<uint8_t>("Hello"[x - 1]);
  device.Present(screen, {}, true);
  EXPECT_TRUE(pty.Shows("Hello"));
  screen.At(1, 2) = {0xcd, 0x1e};
  device.Present(screen, {}, true);
  EXPECT_TRUE(pty.Shows("\x1b[2H\x1b[93;44m═"));  // only the change

  pty.Resize(20, 70);
  raise(SIGWINCH);
  device.Present(screen, {}, false);
  EXPECT_TRUE(pty.Shows("Terminal too small: 80x25 needed, 70x20 available"));
  pty.Resize(30, 100);
  raise(SIGWINCH);
  device.Present(screen, {}, false);  // the whole frame again
  EXPECT_TRUE(pty.Shows("\x1b[2J"));
  EXPECT_TRUE(pty.Shows("Hello"));
  EXPECT_TRUE(pty.Shows("═"));
}

TEST(TerminalDevice, ReadsKeysWholeAndALoneEsc) {
  Pty pty;
  TerminalDevice device(pty.slave());
  device.Start(25);
  pty.Type("\x1b[Ax\x7f\r\x1b[1;5D");
  for (int expected : {0, 72, int{'x'}, 8, 13, 0, 75}) EXPECT_EQ(device.ReadKey(), expected);
  EXPECT_FALSE(device.KeyBuffered());
  pty.Type("\x1b");
  EXPECT_EQ(device.ReadKey(), 27);
  pty.Type("q");
  device.Hold(60'000);  // ends as the key comes
  EXPECT_TRUE(device.KeyBuffered());
  EXPECT_TRUE(device.KeyWaiting());
  EXPECT_EQ(device.ReadKey(), 'q');
  device.Hold(1);
  EXPECT_FALSE(device.KeyBuffered());
}

TEST(TerminalDevice, KeyWaitingLooksAtTheTerminalOnlyNowAndThen) {
  Pty pty;
  TerminalDevice device(pty.slave());
  device.Start(25);
  EXPECT_FALSE(device.KeyWaiting());  // reads the terminal: nothing yet
  pty.Type("k");
  pollfd p{pty.slave(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  // The calls right after a read answer from the buffer without a system
  // call; asked on, the device reads the terminal at the next frame tick.
  for (int call = 1; call < 256; ++call) ASSERT_FALSE(device.KeyWaiting()) << call;
  int calls = 0;
  while (!device.KeyWaiting() && calls < 100'000'000) ++calls;
  EXPECT_TRUE(device.KeyBuffered());
  EXPECT_EQ(device.ReadKey(), 'k');
}

TEST(TerminalDevice, AGoneTerminalAnswersEscAndStopsCleanly) {
  Pty pty;
  int stops = 0;
  TerminalDevice device(pty.slave(), [&stops] { ++stops; });
  device.Start(25);
  pty.CloseMaster();
  EXPECT_EQ(device.ReadKey(), 27);
  EXPECT_TRUE(device.KeyWaiting());
  device.Present(ScreenMemory{}, {}, true);
  device.Hold(10);
  device.Stop();
  EXPECT_EQ(stops, 1);
}

// In a child process: the terminal is put back before a signal ends it.
TEST(TerminalDeviceDeathTest, FatalSignalsPutTheTerminalBackFirst) {
  for (int signal : {SIGQUIT, SIGABRT}) {
    Pty pty;
    termios before = pty.Mode();
    EXPECT_EXIT(
        {
          TerminalDevice device(pty.slave());
          device.Start(25);
          raise(signal);
        },
        testing::KilledBySignal(signal), "");
    EXPECT_TRUE(SameMode(pty.Mode(), before)) << signal;
    EXPECT_TRUE(pty.Shows(Restore)) << signal;
  }
}

TEST(TerminalDeviceDeathTest, AStopSignalEndsTheWaitForAKey) {
  Pty pty;
  EXPECT_EXIT(
      {
        CatchStopSignals();
        TerminalDevice device(pty.slave());
        device.Start(25);
        raise(SIGTERM);
        try {
          device.ReadKey();
        } catch (const StopRequested& stop) {
          _exit(stop.Signal == SIGTERM ? 3 : 4);
        }
        _exit(5);
      },
      testing::ExitedWithCode(3), "");
}

// Suspended from outside, the program gives the terminal back; continued,
// it takes it again.
TEST(TerminalDeviceDeathTest, SuspendGivesTheTerminalBackAndResumeTakesIt) {
  Pty pty;
  EXPECT_EXIT(
      {
        pid_t pid = fork();
        if (pid == 0) {
          setpgid(0, 0);  // a group of its own, which a stop signal stops
          TerminalDevice device(pty.slave());
          device.Start(25);
          raise(SIGTSTP);
          device.Present(ScreenMemory{}, {}, true);
          _exit(Raw(pty.Mode()) ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, WUNTRACED);
        bool stopped = WIFSTOPPED(status);
        bool putBack = !Raw(pty.Mode());
        kill(pid, SIGCONT);
        waitpid(pid, &status, 0);
        _exit(stopped && putBack && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_TRUE(pty.Shows(Restore));
  EXPECT_TRUE(pty.Shows("\x1b[?1049h"));
}

// A shell's bg continues a stopped job in the background, and its fg of the
// running job only gives it the terminal, with no signal: the program must
// leave the terminal alone meanwhile and take it back once it is its own.
// This process plays the shell: it leads a session whose terminal is the
// pseudo-terminal, with the program as a job in a process group of its own.
TEST(TerminalDeviceDeathTest, BackInTheForegroundWithoutASignalTakesTheTerminalBack) {
  Pty pty;
  EXPECT_EXIT(
      {
        if (setsid() < 0 || ioctl(pty.slave(), TIOCSCTTY, 0) != 0) _exit(10);
        std::signal(SIGTTOU, SIG_IGN);  // the shell hands the terminal on from the background
        pid_t pid = fork();
        if (pid == 0) {
          setpgid(0, 0);
          while (tcgetpgrp(pty.slave()) != getpgrp()) usleep(1000);  // until the shell's fg
          TerminalDevice device(pty.slave());
          device.Start(25);
          ScreenMemory screen;
          for (int x = 1; x <= 5; ++x) screen.At(x, 1).Char = static_cast<uint8_t>("Hello"[x - 1]);
          device.Present(screen, {}, true);
          raise(SIGTSTP);  // as by kill -TSTP
          const int key = device.ReadKey();
          _exit(key == 'x' && Raw(pty.Mode()) ? 0 : 1);
        }
        setpgid(pid, pid);
        tcsetpgrp(pty.slave(), pid);
        int status = 0;
        waitpid(pid, &status, WUNTRACED);
        if (!WIFSTOPPED(status) || Raw(pty.Mode())) _exit(11);
        // bg: the shell keeps the terminal and continues the job.
        tcsetpgrp(pty.slave(), getpgrp());
        kill(pid, SIGCONT);
        usleep(200'000);
        if (Raw(pty.Mode())) _exit(12);
        // fg of the running job: the terminal only.
        tcsetpgrp(pty.slave(), pid);
        for (int i = 0; i < 5000 && !Raw(pty.Mode()); ++i) usleep(1000);
        if (!Raw(pty.Mode())) _exit(13);
        pty.Type("x");
        waitpid(pid, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 14);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_TRUE(pty.Shows("\x1b[?1049h"));
  EXPECT_TRUE(pty.Shows(Restore));
  EXPECT_TRUE(pty.Shows("\x1b[?1049h"));  // the screen again, with a full redraw
  EXPECT_TRUE(pty.Shows("\x1b[2J"));
  EXPECT_TRUE(pty.Shows("Hello"));
}

// This process plays an interactive shell, as above, that runs the program
// as a job; WAIT_AND_STOP makes the job stop once it waits for a key in the
// keys' mode, and returns the status waitpid gave. The shell then takes the
// terminal back with its own mode, continues the job in the background
// (waiting a moment), and gives it the terminal again as its fg does. The
// job must leave the terminal's mode alone until then, take the keys' mode
// back, and read the key typed then.
template <class Program, class WaitAndStop>
int RunAsStoppedJob(Pty& pty, Program program, WaitAndStop waitAndStop) {
  if (setsid() < 0 || ioctl(pty.slave(), TIOCSCTTY, 0) != 0) return 10;
  std::signal(SIGTTOU, SIG_IGN);
  const termios shell = pty.Mode();
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    std::signal(SIGTTOU, SIG_DFL);
    while (tcgetpgrp(pty.slave()) != getpgrp()) usleep(1000);
    _exit(program());
  }
  setpgid(pid, pid);
  tcsetpgrp(pty.slave(), pid);
  for (int i = 0; i < 5000 && !Raw(pty.Mode()); ++i) usleep(1000);
  if (!Raw(pty.Mode())) return 11;
  const int status = waitAndStop(pid);
  if (!WIFSTOPPED(status)) return 12;
  tcsetpgrp(pty.slave(), getpgrp());
  tcsetattr(pty.slave(), TCSANOW, &shell);
  kill(pid, SIGCONT);
  usleep(200'000);
  if (!SameMode(pty.Mode(), shell)) return 13;
  tcsetpgrp(pty.slave(), pid);
  kill(pid, SIGCONT);
  for (int i = 0; i < 5000 && !Raw(pty.Mode()); ++i) usleep(1000);
  if (!Raw(pty.Mode())) return 14;
  pty.Type("x");
  int end = 0;
  waitpid(pid, &end, 0);
  return WIFEXITED(end) ? WEXITSTATUS(end) : 15;
}

// The suspend key stops the job; the key read outside the battle screen
// gives the terminal's own mode back, takes the keys' mode again at fg and
// puts the mode back as it was once read.
TEST(TerminalDeviceDeathTest, TheSuspendKeyStopsALoneKeyReadAndFgTakesTheKeysAgain) {
  Pty pty;
  const termios before = pty.Mode();
  EXPECT_EXIT(_exit(RunAsStoppedJob(
                  pty,
                  [&] {
                    TerminalDevice device(pty.slave());
                    const int key = device.ReadLoneKey();
                    return key == 'x' && SameMode(pty.Mode(), before) ? 0 : 1;
                  },
                  [&](pid_t pid) {
                    pty.Type("\x1a");  // Ctrl-Z
                    int status = 0;
                    waitpid(pid, &status, WUNTRACED);
                    return Raw(pty.Mode()) ? 0 : status;  // given back when stopped
                  })),
              testing::ExitedWithCode(0), "");
}

// A SIGSTOP cannot be caught: once the job is continued in the background,
// the battle screen is given back (the shell's prompt must not sit on it),
// and the fg after takes it again with a full redraw.
TEST(TerminalDeviceDeathTest, ContinuedInTheBackgroundAfterSIGSTOPTheScreenIsGivenBack) {
  Pty pty;
  EXPECT_EXIT(_exit(RunAsStoppedJob(
                  pty,
                  [&] {
                    TerminalDevice device(pty.slave());
                    device.Start(25);
                    ScreenMemory screen;
                    screen.At(1, 1).Char = 'H';
                    device.Present(screen, {}, true);
                    return device.ReadKey() == 'x' ? 0 : 1;
                  },
                  [&](pid_t pid) {
                    kill(pid, SIGSTOP);
                    int status = 0;
                    waitpid(pid, &status, WUNTRACED);
                    return status;
                  })),
              testing::ExitedWithCode(0), "");
  EXPECT_TRUE(pty.Shows("\x1b[?1049h"));
  EXPECT_TRUE(pty.Shows(Restore));  // in the background
  EXPECT_TRUE(pty.Shows("\x1b[?1049h"));
  EXPECT_TRUE(pty.Shows("\x1b[2J"));
  EXPECT_TRUE(pty.Shows(Restore));  // at the end
}

}  // namespace
}  // namespace skarmix
