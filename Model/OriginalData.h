// The bases of a fragment as they were first read, from which the fragment can be restored as a
// whole. Loaded on first use when a loader supplies them; copies share one container.
#pragma once

#include "Model/BaseContainer.h"
#include "Model/Provider.h"

namespace HXModel {

class OriginalData {
public:
    explicit OriginalData(Provider<BaseContainer> provider) : m_provider(std::move(provider)) {}
    // A shared copy of the container, without loader.
    explicit OriginalData(BaseContainer const& bases)
        : m_provider(boost::make_shared<BaseContainer>(bases))
    {
    }

    // Loads both containers when needed.
    bool operator==(OriginalData const& other) const { return *m_provider.get() == *other.m_provider.get(); }

    bool empty() const { return m_provider.get()->empty(); }
    std::size_t size() const { return m_provider.get()->size(); }
    BaseContainer const& bases() const { return *m_provider.get(); }
    Provider<BaseContainer> const& provider() const noexcept { return m_provider; }

    void swap(OriginalData& other) noexcept { m_provider.swap(other.m_provider); }

private:
    Provider<BaseContainer> m_provider;
};

} // namespace HXModel
