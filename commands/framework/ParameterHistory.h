#pragma once

#include <map>
#include <memory>
#include <vector>

namespace QK2Command {

class ParameterItemBase;

// The lengths, angles, texts and scales the user entered, newest first and
// at most a limit per item type, offered again in the drop-downs of the
// command bar and the property bar. Kept in the per-user registry section
// "CommandParameterHistory", one key per kind.
class ParameterHistory {
public:
    // The most values kept per item type.
    static constexpr int kDefaultLimit = 10;
    // Longer texts are not remembered.
    static constexpr int kMaxTextLength = 256;

    explicit ParameterHistory(int limit = kDefaultLimit);
    virtual ~ParameterHistory();

    ParameterHistory(const ParameterHistory&) = delete;
    ParameterHistory& operator=(const ParameterHistory&) = delete;

    // Records a copy of item at position (the end when position is negative
    // or past it), after dropping an equal value and the oldest values over
    // the limit. 0, nothing changed, for an empty item, a type other than
    // length, angle, text or scale, or a text over kMaxTextLength characters.
    int InsertValue(int position, const ParameterItemBase& item);
    // Records item as the newest value.
    int AddValue(const ParameterItemBase& item);

    int GetCount(int type) const;
    // The k-th value of type, 0 the newest; null when there is none. The
    // history owns it: callers must not keep it past the next change.
    const ParameterItemBase* GetAt(int type, int k) const;
    // 1 when the k-th value of type was there and is gone, else 0.
    int RemoveAt(int type, int k);
    void RemoveKind(int type);
    void RemoveAll();

    // Replaces the stored history with the current lists; false when the
    // registry could not be written.
    bool Save() const;
    // Puts the stored values, in their stored order, in front of those
    // already held; missing keys and unusable values are passed over.
    void Load();
    bool IsLoaded() const { return m_loaded; }
    int GetLimit() const { return m_limit; }

private:
    using ItemList = std::vector<std::unique_ptr<ParameterItemBase>>;

    std::map<int, ItemList> m_lists;
    bool m_loaded = false;
    int m_limit;
};

}  // namespace QK2Command
