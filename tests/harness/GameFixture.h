#pragma once
// EngineFixture plus the game's own process state: globals, settings and the
// music tracks' volumes back at their start values and, unless a test asks
// for the state before start-up, the wide-screen layout start-up picks for
// every device.
#include "EngineFixture.h"

namespace testing_support {

class GameFixture : public EngineFixture {
protected:
    enum class Start {
        WideScreen,    // as every screen meets it once start-up has run
        BeforeStartUp  // as a new process has it: for tests that run start-up
    };
    explicit GameFixture(Start start = Start::WideScreen) : start_(start) {}

    void SetUp() override;

    // A new process on the same data folder: unflushed settings are dropped,
    // the game state is back to before start-up.
    void restartProcess();

private:
    Start start_;
};

// Back to the values at process start.
void resetGameState();
// The wide-screen globals, as start-up sets them.
void setWideScreen();

}  // namespace testing_support
