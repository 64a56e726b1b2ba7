// Property keys refuse the empty text.
#include "Model/PropertyAttributeName.h"

#include "Model/Exception.h"

namespace HXModel {

PropertyAttributeName::PropertyAttributeName(std::string key) : key(std::move(key))
{
    if (this->key.empty())
        throw InvalidArgumentException();
}

} // namespace HXModel
