#pragma once
// The game's application object: the host calls it once at launch and on
// every trip to the background and back.
#include "engine/core/Application.h"

class GameApplication : public eng::Application {
public:
    GameApplication();
    ~GameApplication() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // The native start: makes the one application object of the process and
    // keeps it, replacing (and destroying) any earlier one.
    static GameApplication* createInHolder();
    static GameApplication* held();
    static void releaseHolder();

    // The first-run block: the defaults (coins included) are on disk before
    // the marker that stops the block from running again.
    static bool isFirstRun();
    static void writeFirstRunDefaults();
    static void markFirstRunDone();

    // The inventories to and from the settings store (the background save
    // flushes; start-up only reads).
    static void loadInventories();
    static void saveInventories();
};
