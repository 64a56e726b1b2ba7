// The division of base confidences into low, medium and high, from the user's two boundaries.
// 255 marks a base without a measured confidence and is never high.
#pragma once

namespace HXModel {

class ConfidenceClassifier {
public:
    ConfidenceClassifier(int maxLowValue, int minHighValue) noexcept
        : m_maxLowValue(maxLowValue), m_minHighValue(minHighValue)
    {
    }

    int maxLowValue() const noexcept { return m_maxLowValue; }
    int minHighValue() const noexcept { return m_minHighValue; }

    bool isLow(int confidence) const noexcept { return confidence >= 0 && confidence <= m_maxLowValue; }
    bool isMedium(int confidence) const noexcept { return confidence > m_maxLowValue && confidence < m_minHighValue; }
    bool isHigh(int confidence) const noexcept { return confidence >= m_minHighValue && confidence != 255; }

private:
    int m_maxLowValue;
    int m_minHighValue;
};

} // namespace HXModel
