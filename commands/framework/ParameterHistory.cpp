/*
 * Keeps short per-type lists of the values entered last and carries them to and from the per-user
 * registry. New values pass through InsertValue, which refuses unsuitable items, drops an equal
 * one, trims the list and stores a clone. Load sends each registry value through ReadEntry and
 * then through that same method, so stored and typed values obey the same rules. Save goes the
 * other way, from the lists through WriteEntry to values named "1", "2" and so on. The table of
 * kinds links the two directions: it decides which item types are accepted, written and read.
 */
#include "commands/framework/ParameterHistory.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "platform/RegistryManager.h"

#include <QtEndian>

#include <algorithm>
#include <bit>

namespace QK2Command {

namespace {

const QString kSection = QStringLiteral("CommandParameterHistory");

// In the order they are read back.
struct KindKey {
    int type;
    const char* keyName;
};
// A type without a row here is refused by InsertValue and passed over by Save and Load. A new row
// also needs a case in WriteEntry and in ReadEntry, because Load dereferences what ReadEntry
// returns.
constexpr KindKey kKindKeys[] = {
    {kItemLength, "LengthParameter"},
    {kItemAngle, "AngleParameter"},
    {kItemScale, "ScaleParameter"},
    {kItemText, "TextParameter"},
};

const char* KeyNameOf(int type) {
    for (const KindKey& kind : kKindKeys) {
        if (kind.type == type) {
            return kind.keyName;
        }
    }
    return nullptr;
}

// Two 8-byte doubles make 16 bytes: x at offset 0, y at offset 8.
constexpr qsizetype kScaleBytes = 2 * static_cast<qsizetype>(sizeof(double));

QByteArray ScaleToBinary(double x, double y) {
    return RegistryManager::DoubleToBinary(x) + RegistryManager::DoubleToBinary(y);
}

// The size is checked before any byte is read, so a value of another length, such as a single
// 8-byte double, leaves x and y as they were.
bool BinaryToScale(const QByteArray& bytes, double& x, double& y) {
    if (bytes.size() != kScaleBytes) {
        return false;
    }
    x = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.constData()));
    y = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.constData() + sizeof(double)));
    return true;
}

// The casts rest on the type code alone, so an item must report the code of its own class. Lengths
// and angles share a branch because both are DoubleParameterItem objects.
bool WriteEntry(platform::RegistryKey& key, const QString& name, const ParameterItemBase& item) {
    switch (item.GetType()) {
        case kItemLength:
        case kItemAngle:
            return key.SetBinary(name,
                                 RegistryManager::DoubleToBinary(
                                     static_cast<const DoubleParameterItem&>(item).GetValue()));
        case kItemScale: {
            double x = 0.0;
            double y = 0.0;
            static_cast<const ScaleParameterItem&>(item).GetValue(x, y);
            return key.SetBinary(name, ScaleToBinary(x, y));
        }
        case kItemText: {
            QString text;
            static_cast<const TextParameterItem&>(item).GetText(text);
            return key.SetString(name, text);
        }
        default:
            return false;
    }
}

// The item a stored value stands for; an empty item when the value is unusable.
std::unique_ptr<ParameterItemBase> ReadEntry(int type, const platform::RegistryValue& value) {
    switch (type) {
        case kItemLength:
        case kItemAngle: {
            std::unique_ptr<DoubleParameterItem> item;
            if (type == kItemLength) {
                item = std::make_unique<LengthParameterItem>();
            } else {
                item = std::make_unique<AngleParameterItem>();
            }
            item->SetHistoryEnabled(true);
            double number = 0.0;
            // On failure SetValue is skipped and the item stays empty, which InsertValue later
            // turns away.
            if (RegistryManager::BinaryToDouble(value.ToRawBytes(), number)) {
                item->SetValue(number);
            }
            return item;
        }
        case kItemScale: {
            auto item = std::make_unique<ScaleParameterItem>();
            double x = 0.0;
            double y = 0.0;
            if (value.type == platform::RegistryValueType::Binary &&
                BinaryToScale(value.binary, x, y)) {
                item->SetValue(x, y);
            }
            return item;
        }
        case kItemText: {
            auto item = std::make_unique<TextParameterItem>();
            if (value.type == platform::RegistryValueType::String) {
                item->SetText(value.string);
            }
            return item;
        }
        default:
            return nullptr;
    }
}

}  // namespace

ParameterHistory::ParameterHistory(int limit) : m_limit(limit) {}

// Nothing is written to the registry here; changes since the last Save are lost with the lists.
ParameterHistory::~ParameterHistory() {
    RemoveAll();
}

int ParameterHistory::InsertValue(int position, const ParameterItemBase& item) {
    if (item.IsEmpty() || KeyNameOf(item.GetType()) == nullptr) {
        return 0;
    }
    if (item.GetType() == kItemText) {
        QString text;
        static_cast<const TextParameterItem&>(item).GetText(text);
        // The size counts UTF-16 units: a text of 256 is kept, one of 257 refused.
        if (text.size() > kMaxTextLength) {
            return 0;
        }
    }
    // Cloned before the list is touched, so a failed clone changes nothing. It also lets item be
    // an entry of this very list, obtained from GetAt: the erase below may destroy it, and nothing
    // after that reads it.
    std::unique_ptr<ParameterItemBase> copy = item.Clone();
    if (!copy) {
        return 0;
    }
    ItemList& list = m_lists[item.GetType()];
    const auto equal = std::find_if(list.begin(), list.end(),
                                    [&item](const auto& entry) { return item.IsEqual(*entry); });
    // Removing the equal entry makes a repeated value move instead of appearing twice: adding 9 to
    // 5, 7, 9 gives 9, 5, 7.
    if (equal != list.end()) {
        list.erase(equal);
    }
    // Room is made before the insertion: with a limit of 10 and ten entries, one goes from the old
    // end and the new one makes ten again.
    while (!list.empty() && static_cast<int>(list.size()) >= m_limit) {
        list.pop_back();
    }
    const auto size = static_cast<int>(list.size());
    // Checked after the removals, since these shorten the list: position 10 in a list just cut
    // from ten to nine becomes 9, the end.
    if (position < 0 || position > size) {
        position = size;
    }
    list.insert(list.begin() + position, std::move(copy));
    return 1;
}

int ParameterHistory::AddValue(const ParameterItemBase& item) {
    return InsertValue(0, item);
}

int ParameterHistory::GetCount(int type) const {
    // A lookup with find leaves the map as it is, so asking about a type with no values adds no
    // empty list.
    const auto found = m_lists.find(type);
    return found == m_lists.end() ? 0 : static_cast<int>(found->second.size());
}

const ParameterItemBase* ParameterHistory::GetAt(int type, int k) const {
    if (k < 0 || k >= GetCount(type)) {
        return nullptr;
    }
    return m_lists.at(type)[static_cast<size_t>(k)].get();
}

int ParameterHistory::RemoveAt(int type, int k) {
    if (k < 0 || k >= GetCount(type)) {
        return 0;
    }
    ItemList& list = m_lists.at(type);
    list.erase(list.begin() + k);
    return 1;
}

void ParameterHistory::RemoveKind(int type) {
    m_lists.erase(type);
}

void ParameterHistory::RemoveAll() {
    m_lists.clear();
}

bool ParameterHistory::Save() const {
    RegistryManager registry(platform::RegistryScope::User);
    platform::RegistryKey profile = registry.OpenProfileKey();
    if (!profile.IsValid()) {
        return false;
    }
    // The whole section goes, kinds included: every list is written anew
    // from "1", so no value of a longer earlier list may stay behind.
    bool saved = profile.DeleteSubTree(kSection) || !profile.HasSubKey(kSection);
    for (const auto& [type, list] : m_lists) {
        const char* keyName = KeyNameOf(type);
        if (keyName == nullptr) {
            continue;
        }
        platform::RegistryKey key =
            profile.CreateSubKey(kSection + QLatin1Char('\\') + QLatin1String(keyName));
        if (!key.IsValid()) {
            saved = false;
            continue;
        }
        int written = 0;
        for (const auto& entry : list) {
            // Skipped entries use up no number, so they leave no gap in the names; Load stops at
            // the first name it does not find.
            if (entry->IsEmpty() || entry->GetType() != type) {
                continue;
            }
            if (!WriteEntry(key, QString::number(written + 1), *entry)) {
                saved = false;
            }
            ++written;
        }
        if (!key.Close()) {
            saved = false;
        }
    }
    // Close comes first in the condition so that the key is closed even when an earlier write
    // failed.
    return profile.Close() && saved;
}

void ParameterHistory::Load() {
    RegistryManager registry(platform::RegistryScope::User);
    const platform::RegistryKey profile = registry.OpenProfileKey();
    for (const KindKey& kind : kKindKeys) {
        const platform::RegistryKey key =
            profile.OpenSubKey(kSection + QLatin1Char('\\') + QLatin1String(kind.keyName));
        if (!key.IsValid()) {
            continue;
        }
        // Beyond the limit a stored value would push out a newer one read before it.
        int position = 0;
        // The two counters part at an unusable value: n moves on to the next name while position
        // stays. If "2" cannot be used, "1" and "3" land at positions 0 and 1.
        for (int n = 1; position < m_limit; ++n) {
            const auto value = key.Value(QString::number(n));
            if (!value) {
                break;
            }
            const std::unique_ptr<ParameterItemBase> item = ReadEntry(kind.type, *value);
            // InsertValue returns 1 or 0, so position advances just for values that were taken,
            // and values held before the load slide back behind them.
            position += InsertValue(position, *item);
        }
    }
    m_loaded = true;
}

}  // namespace QK2Command
