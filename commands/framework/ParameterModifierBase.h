#pragma once

#include <memory>

namespace QK2Command {

// A running modifier that computes one parameter item's value from inputs of
// its own (a length from two points, ...). Only the chain structure lives
// here so far; the modifiers themselves grow on it.
class ParameterModifierBase {
public:
    ParameterModifierBase() = default;
    virtual ~ParameterModifierBase() = default;
    ParameterModifierBase(const ParameterModifierBase&) = delete;
    ParameterModifierBase& operator=(const ParameterModifierBase&) = delete;

    int GetCurrentIndex() const { return m_currentIndex; }
    void SetCurrentIndex(int index) { m_currentIndex = index; }
    ParameterModifierBase* GetNestedModifier() const { return m_nested.get(); }
    // The modifier that takes the input now: the last one nested.
    ParameterModifierBase* GetInnermostModifier() {
        ParameterModifierBase* modifier = this;
        while (modifier->m_nested != nullptr) {
            modifier = modifier->m_nested.get();
        }
        return modifier;
    }
    // Ends the nested modifiers first, then this one.
    void EndChain() {
        if (m_nested != nullptr) {
            m_nested->EndChain();
            m_nested.reset();
        }
        OnEnd();
    }

protected:
    virtual void OnEnd() {}

private:
    int m_currentIndex = -1;
    std::unique_ptr<ParameterModifierBase> m_nested;
};

}  // namespace QK2Command
