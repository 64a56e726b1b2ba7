// Assemble-by-name handles read from property maps.
#include "Model/ABNHandle.h"

namespace HXModel {

ABNHandle::ABNHandle(PropertyMap const& properties)
{
    if (!properties.hasProperty(AbnHandleTextProperty) || !properties.hasProperty(AbnHandleIndexProperty))
        return;
    text = properties.value<AbnHandleTextPropertyTag>();
    index = properties.value<AbnHandleIndexPropertyTag>();
    isNull = false;
}

} // namespace HXModel
