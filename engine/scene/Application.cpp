#include "engine/scene/Application.h"

bool Application::quitRequested_ = false;
std::string Application::fatalError_;
int Application::targetFrameRate = 60;
int Application::sleepTimeout = 0;
std::string Application::persistentDataPath;
std::string Application::dataPath;
bool Application::headless = false;
Application::NetworkReachability Application::internetReachability = Application::NetworkReachability::ReachableViaLocalAreaNetwork;
