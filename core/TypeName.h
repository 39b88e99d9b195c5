#pragma once
// The plain class name of a type ("GameManager"), for objects named after their manager.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

template <typename T>
std::string TypeName() {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : typeid(T).name();
    std::free(d);
    return name;
}
