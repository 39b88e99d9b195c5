#pragma once
// A plain (non-scene) singleton created once, on first access, under a lock.
#include <memory>
#include <mutex>

template <typename T>
class Singleton {
public:
    static T* instance() {
        if (!m_instance) {
            std::lock_guard<std::mutex> lock(_syncobj);
            if (!m_instance) m_instance.reset(new T());
        }
        return m_instance.get();
    }

private:
    static std::unique_ptr<T> m_instance;
    static std::mutex _syncobj;
};

template <typename T> std::unique_ptr<T> Singleton<T>::m_instance;
template <typename T> std::mutex Singleton<T>::_syncobj;
