/*
 * Turns SDL events into calls on Input, the application, the render module and the settings store.
 * OnInput drains the SDL queue through Handle and then calls Input::Update, so events polled in a
 * frame are injected before that frame's view is built. Handle keeps two pieces of state between
 * events: whether the left mouse button is held, and which finger id each SDL finger was given. A
 * press or finger down sets that state, moves and releases depend on it, and a release clears it.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"
#include "engine/scene/Application.h"
#include "engine/store/SettingsStore.h"

#include <SDL.h>

namespace {
// Letters, digits and F-keys are mapped by offset, which needs their KeyCode enumerators to stay
// contiguous and in SDL's order: SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2, which is
// C. Reordering those enumerators would break the mapping without a compile error.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    default: return KeyCode::None;
    }
}

// Window points (origin top left) to screen pixels (origin bottom left).
Vector2 WindowToScreen(Uint32 windowId, int x, int y) {
    int w = Screen::width(), h = Screen::height();
    // Window points can be coarser than screen pixels on a high-density display, hence the ratio:
    // with a window 540 wide and a screen 1080 wide, x = 100 becomes 200. If the window id is
    // unknown, w and h keep the screen's own size and the scale is 1.
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    float sx = w > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(w) : 1.0f;
    float sy = h > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(h) : 1.0f;
    return Vector2(static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy);
}

// SDL gives finger positions as fractions measured from the top left, so 1 - ny flips the axis: ny
// = 0.25 on a screen 1920 high gives y = 1440.
Vector2 FingerToScreen(float nx, float ny) {
    return Vector2(nx * static_cast<float>(Screen::width()), (1.0f - ny) * static_cast<float>(Screen::height()));
}

void WindowResized(int w, int h) { RenderModule::OnWindowResized(w, h); }

void SaveSettings() {
    SettingsStore& s = SettingsStore::Main();
    if (s.IsOpen()) s.Save();
}
} // namespace

InputSystem& InputSystem::Instance() {
    // Never freed: it stays registered with the scene for the whole run.
    static auto* system = new InputSystem();
    return *system;
}

// The system joins whichever scene is current at the first call; later calls return at once. The
// flag is set before AddSystem, so a nested call cannot register it twice.
void InputSystem::EnsureRegistered() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Scene::Current().AddSystem(&Instance());
}

void InputSystem::OnInput() {
    // Polling depends on SDL's event subsystem having been started, but Input::Update runs either
    // way, so input queued from elsewhere is still processed without it.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
    }
    Input::Update();
}

void InputSystem::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) WindowResized(e.window.data1, e.window.data2);
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                 e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            SaveSettings();
        break;
    // The player leaves: the settings' journal goes into their file now, while nobody
    // watches the frame (the game's writes are safe from a kill already, this makes them safe
    // from the phone losing power; a phone may end a backgrounded game without telling it).
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_TERMINATING:
    case SDL_APP_LOWMEMORY: SaveSettings(); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // the touch itself arrives as a finger
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        Vector2 p = WindowToScreen(e.button.windowID, e.button.x, e.button.y);
        if (e.button.button == SDL_BUTTON_LEFT) {
            // A second press or release in a row is dropped, so the left button sends finger 0
            // alternating downs and ups. The break also skips the position update below.
            if (down == mouseDown_) break;
            mouseDown_ = down;
            if (down) Input::InjectTouchDown(0, p);
            else Input::InjectTouchUp(0, p);
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
            Input::InjectMouseButton(1, down);
        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
            Input::InjectMouseButton(2, down);
        }
        Input::InjectMousePosition(p);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Vector2 p = WindowToScreen(e.motion.windowID, e.motion.x, e.motion.y);
        // Finger 0 moves only while the left button is held; the mouse position is passed on in
        // both cases.
        if (mouseDown_) Input::InjectTouchMove(0, p);
        Input::InjectMousePosition(p);
        break;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectScroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
        break;
    case SDL_FINGERDOWN: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break; // made from the mouse, which we read already
        int id = Input::FreeFingerId(0);
        // The id is picked once at the down and remembered, so that later moves and the up of the
        // same SDL finger reach the same touch.
        fingers_[static_cast<long long>(e.tfinger.fingerId)] = id;
        Input::InjectTouchDown(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        auto it = fingers_.find(static_cast<long long>(e.tfinger.fingerId));
        // A finger with no recorded down has no id to send under, so its moves and its up are
        // ignored.
        if (it == fingers_.end()) break;
        Vector2 p = FingerToScreen(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERMOTION) {
            Input::InjectTouchMove(it->second, p);
        } else {
            Input::InjectTouchUp(it->second, p);
            // Erased only after the up has used it->second, since erasing invalidates the
            // iterator.
            fingers_.erase(it);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;
        KeyCode k = MapKey(e.key.keysym.sym);
        // Keys that MapKey does not know come back as None and are dropped here.
        if (k != KeyCode::None) Input::InjectKey(k, e.type == SDL_KEYDOWN);
        break;
    }
    default: break;
    }
}
