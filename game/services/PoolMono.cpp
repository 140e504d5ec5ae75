#include "game/services/PoolMono.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Common::detail {

std::string ShortTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces in front of the class name, leaving any template arguments whole.
    const size_t templateStart = name.find('<');
    const size_t lastScope = name.rfind("::", templateStart);
    return lastScope == std::string::npos ? name : name.substr(lastScope + 2);
}

} // namespace Common::detail
