// Opening and closing the terminal session, and the main flow's side of the
// signals: a resize, a clean end, a suspension with the terminal given back
// meanwhile.
#include "terminal_session.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "alsa_sound.h"
#include "keyboard.h"
#include "monotonic_clock.h"
#include "presenter.h"
#include "terminal_modes.h"
#include "terminal_output.h"
#include "terminal_signals.h"
#include "terminal_type.h"
#include "terminfo.h"

namespace {

TerminalSession* live = nullptr;  // the open session, for the exit hook

// Whether the terminal speaks the progressive keyboard protocol; its device
// attributes, which every terminal answers, come after the other answers.
constexpr const char* kKeyboardQuery = "\033[?u";
constexpr const char* kAttributesQuery = "\033[c";

// A multiplexer answers for itself, not for the terminal around it, and
// would pass the protocol's keys on as it pleases: inside one, Esc keeps
// its wait.
bool insideMultiplexer(const char* term) {
    return std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr || std::strncmp(term, "screen", 6) == 0 ||
           std::strncmp(term, "tmux", 4) == 0;
}

void closeAtExit() {
    if (live != nullptr) live->close();
}

}  // namespace

class TerminalSession::Backend : public ConsoleBackend {
public:
    explicit Backend(TerminalSession& session) : session_(session) {}
    double now() override { return monotonicSeconds(); }
    std::optional<Key> nextKey(double deadline) override {
        if (session_.closed_) {
            double left = deadline - now();
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
            return std::nullopt;
        }
        return session_.keyboard_->next(deadline);
    }
    bool keyBegun() override { return !session_.closed_ && session_.keyboard_->keyBegun(); }
    // The last frame drawn again whole, at once: knowing nothing of what the
    // terminal shows now, as after a suspension.
    void repaint() override {
        if (!session_.closed_) session_.presenter_->retake();
    }
    void present(const Frame& frame) override {
        if (session_.closed_) return;
        session_.handleSignals();
        session_.presenter_->present(frame);
        // Past the size check: until then the window shows the request to
        // enlarge it, where a click means nothing and selecting text is of use.
        if (session_.mouseAwaited_ && !session_.presenter_->nothingSeen()) {
            session_.mouseAwaited_ = false;
            session_.modes_->useMouse();
            session_.updateResetSequence();
        }
    }

private:
    TerminalSession& session_;
};

TerminalSession::TerminalSession() = default;

TerminalSession::~TerminalSession() { close(); }

std::unique_ptr<TerminalSession> TerminalSession::open(std::string& whyNot, bool mouse) {
    if (!isatty(STDIN_FILENO)) {
        whyNot = "standard input is not a terminal";
        return nullptr;
    }
    if (!isatty(STDOUT_FILENO)) {
        whyNot = "standard output is not a terminal";
        return nullptr;
    }
    if (live != nullptr) {
        whyNot = "the terminal is already open";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        whyNot = "the terminal type is not set (TERM)";
        return nullptr;
    }
    // The glyphs need UTF-8; a locale without it falls back to C.UTF-8.
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

    if (std::string why = whyTerminalTypeUnusable(term); !why.empty()) {
        whyNot = why;
        return nullptr;
    }

    std::unique_ptr<TerminalSession> session(new TerminalSession);
    TerminalSession* s = session.get();
    // The modes to restore at the end: without them a zeroed state would be
    // "restored".
    if (tcgetattr(STDIN_FILENO, &s->saved_) != 0) {
        s->closed_ = true;
        whyNot = std::string("the terminal's settings cannot be read: ") + std::strerror(errno);
        return nullptr;
    }
    if (!terminal_signals::install(s->saved_)) {
        s->closed_ = true;
        whyNot = std::string("the signal handlers cannot be installed: ") + std::strerror(errno);
        return nullptr;
    }
    if (!loadTerminalType(term)) {
        terminal_signals::uninstall();
        s->closed_ = true;
        whyNot = std::string("the terminal type \"") + term + "\" is not known";
        return nullptr;
    }
    s->modes_ = std::make_unique<TerminalModes>(s->saved_);
    s->presenter_ = std::make_unique<TerminalPresenter>();
    s->modes_->enter();
    s->updateResetSequence();
    s->sound_ = std::make_unique<AlsaSound>([s] {
        if (!s->closed_) s->presenter_->bell();
    });
    s->keyboard_ = std::make_unique<TerminalKeyboard>(
        *s->presenter_, terminal_signals::wakeFd(), [s] { s->handleSignals(); }, [s] { s->end(SIGHUP); },
        [] { throw LeftBeforeStart{}; });
    // Asked once the alternate screen is on, whose own stack of keyboard
    // modes takes the push, and before the first frame, which covers what a
    // terminal that knows no such query shows of it. The answers are taken
    // as they come: the first frame never waits for them.
    if (!insideMultiplexer(term)) {
        std::string queries = kKeyboardQuery;
        if (s->presenter_->wantsColourCount()) queries += coloursQuery();
        writeToTerminal(queries + kAttributesQuery);
        s->keyboard_->expectAnswers([s](const QueryAnswers& answers) { s->takeAnswers(answers); });
    }
    s->mouseAwaited_ = mouse;
    s->backend_ = std::make_unique<Backend>(*s);
    live = s;
    static bool hooked = false;
    if (!hooked) hooked = std::atexit(closeAtExit) == 0;
    return session;
}

ConsoleBackend& TerminalSession::backend() { return *backend_; }

Sound& TerminalSession::sound() { return *sound_; }

void TerminalSession::close() {
    if (closed_) return;
    closed_ = true;
    if (sound_) sound_->close();
    if (presenter_) presenter_->handBack();
    if (modes_) modes_->leave();
    unloadTerminalType();
    terminal_signals::uninstall();
    if (live == this) live = nullptr;
}

void TerminalSession::takeAnswers(const QueryAnswers& answers) {
    if (answers.progressiveKeys && !progressiveKeys_) {
        progressiveKeys_ = true;
        modes_->useProgressiveKeys();
        updateResetSequence();
    }
    if (answers.colours > 0) presenter_->useColours(answers.colours);
}

void TerminalSession::updateResetSequence() {
    terminal_signals::setResetSequence(presenter_->resetSequence() + modes_->resetSequence());
}

void TerminalSession::handleSignals() {
    int endSignal = 0;
    unsigned pending = terminal_signals::takePending(endSignal);
    if (pending & terminal_signals::kEnd) end(endSignal);
    if (pending & terminal_signals::kSuspend) {
        suspend();
    } else if (pending & terminal_signals::kContinue) {
        // Stopped by someone else, who may have had the terminal meanwhile.
        modes_->reassert();
        presenter_->retake();
    } else if (pending & terminal_signals::kResize) {
        presenter_->resized();
    }
}

void TerminalSession::end(int signal) {
    close();
    terminal_signals::endBy(signal);
}

void TerminalSession::suspend() {
    presenter_->handBack();
    modes_->leave();
    terminal_signals::stopHere();
    modes_->enter();
    presenter_->retake();
}
