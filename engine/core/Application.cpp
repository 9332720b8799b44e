/*
 * Makes the latest constructed Application reachable through getInstance(); destroying that one
 * leaves null, destroying an older one changes nothing.
 */
#include "engine/core/Application.h"

namespace eng {

Application* Application::s_instance = nullptr;

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

}  // namespace eng
