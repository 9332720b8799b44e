#pragma once
#include "engine/core/Application.h"

class GameApplication : public eng::Application {
public:
    GameApplication();
    ~GameApplication() override;
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
