#include "platform/settings/SettingsStore.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryLock.h"

#include <array>
#include <utility>

namespace SettingsStore {
namespace {

constexpr const char* PRODUCT_KEY = PRODUCT_KEY_NAME;
constexpr const char* MAKER_KEY = "Software\\Orbisle";
constexpr const char* PRODUCT_SUBKEY = "Kestrane";

constexpr const char* POLY_FLAGS = "PolyFlags";
constexpr const char* CUSTOM = "Custom";
constexpr const char* TX_OPT = "TxOpt";
constexpr const char* TX_HEIGHT = "TxHeight";
constexpr const char* TX_WIDTH = "TxWidth";
// Added later: a key without them, as earlier versions left it, reads them
// as off.
constexpr const char* LENIENT = "Lenient";
constexpr const char* MAP = "Map";

constexpr DWORD CUSTOM_DERIVED_FLAGS = 1;
constexpr DWORD CUSTOM_CUSTOM_FLAGS = 2;
constexpr DWORD CUSTOM_REUSE_FILES = 4;
constexpr DWORD CUSTOM_RESET_FILES = 8;
constexpr DWORD CUSTOM_DEFAULT = CUSTOM_DERIVED_FLAGS | CUSTOM_REUSE_FILES;

// The options live under the current user, where a program without
// administrator rights can write them. Earlier installs kept them under the
// local machine: a first run takes those over, and uninstall removes both.
const HKEY STORE_ROOT = HKEY_CURRENT_USER;
const HKEY EARLIER_ROOT = HKEY_LOCAL_MACHINE;

constexpr const char* STORED_NAMES[] = {POLY_FLAGS, CUSTOM, TX_OPT, TX_HEIGHT, TX_WIDTH, LENIENT, MAP};

// The one key handle a settings operation holds, under one root; taking a
// new one closes the old one first, and the last one is closed when the
// holder goes.
class HeldKey {
public:
    explicit HeldKey(HKEY root = STORE_ROOT) : m_root(root) {}
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    ~HeldKey() { close(); }

    bool open(const char* path) { return openStatus(path) == ERROR_SUCCESS; }

    LONG openStatus(const char* path)
    {
        close();
        return RegOpenKeyExA(m_root, path, 0, KEY_ALL_ACCESS, &m_key);
    }

    bool create(const char* path)
    {
        close();
        return RegCreateKeyExA(m_root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_key,
                               nullptr) == ERROR_SUCCESS;
    }

    bool openOrCreate(const char* path) { return open(path) || create(path); }

    void close()
    {
        if (m_key != nullptr) {
            RegCloseKey(m_key);
            m_key = nullptr;
        }
    }

    // Leaves `value` as it was unless 4 bytes arrive; the type is not examined.
    LONG query(const char* name, DWORD& value) const
    {
        std::array<BYTE, 4> bytes{};
        DWORD size = bytes.size();
        const LONG status = RegQueryValueExA(m_key, name, nullptr, nullptr, bytes.data(), &size);
        if (status == ERROR_SUCCESS && size == bytes.size()) {
            value = DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
        }
        return status;
    }

    LONG write(const char* name, DWORD value) const
    {
        const std::array<BYTE, 4> bytes = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                                           static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
        return RegSetValueExA(m_key, name, 0, REG_DWORD, bytes.data(), bytes.size());
    }

    LONG deleteValue(const char* name) const { return RegDeleteValueA(m_key, name); }
    LONG deleteSubkey(const char* name) const { return RegDeleteKeyA(m_key, name); }

private:
    HKEY m_root;
    HKEY m_key = nullptr;
};

struct StoredDword {
    const char* name;
    DWORD* target;
};

DWORD customBits(const ConversionOptions& options)
{
    return (options.useCustomFlags ? CUSTOM_CUSTOM_FLAGS : CUSTOM_DERIVED_FLAGS) |
           (options.resetFiles ? CUSTOM_RESET_FILES : CUSTOM_REUSE_FILES);
}

// Reads the value into its target; where the key is missing, creates it and
// writes the target's default instead. A key that can be neither opened nor
// created leaves `status` as the step before left it.
void loadStep(HeldKey& key, const StoredDword& value, LONG& status)
{
    if (key.open(PRODUCT_KEY)) {
        status = key.query(value.name, *value.target);
    } else if (key.create(PRODUCT_KEY)) {
        status = key.write(value.name, *value.target);
    }
}

// Where the current user has no product key yet but the local machine has
// one, copies the values found there into a new current-user key, so that
// the load that follows starts from them. The earlier key is left alone.
void takeOverEarlierOptions()
{
    if (STORE_ROOT == EARLIER_ROOT || HeldKey().open(PRODUCT_KEY))
        return;
    std::pair<const char*, DWORD> found[std::size(STORED_NAMES)];
    std::size_t count = 0;
    {
        HeldKey earlier(EARLIER_ROOT);
        if (!earlier.open(PRODUCT_KEY))
            return;
        for (const char* name : STORED_NAMES) {
            DWORD value = 0;
            if (earlier.query(name, value) == ERROR_SUCCESS)
                found[count++] = {name, value};
        }
    }
    HeldKey key;
    if (!key.create(PRODUCT_KEY))
        return;
    for (std::size_t i = 0; i < count; ++i)
        key.write(found[i].first, found[i].second);
}

// Deletes the seven values and the product key under one root, keeping
// "Software\Orbisle". Results are ignored.
void removeUnder(HKEY root)
{
    HeldKey key(root);
    if (key.open(PRODUCT_KEY)) {
        for (const char* name : STORED_NAMES) {
            key.deleteValue(name);
            key.deleteSubkey(name);
        }
    }
    if (key.open(MAKER_KEY)) {
        key.deleteSubkey(PRODUCT_SUBKEY);
    }
}

// What is left of the product key under the current user.
Remains remainsUnderStoreRoot()
{
    Remains remains;
    HeldKey key;
    const LONG opened = key.openStatus(PRODUCT_KEY);
    if (opened == ERROR_FILE_NOT_FOUND)
        return remains;
    remains.key = true;
    if (opened != ERROR_SUCCESS)
        return remains;
    for (const char* name : STORED_NAMES) {
        // A value that cannot be read is there all the same.
        DWORD value = 0;
        if (key.query(name, value) != ERROR_FILE_NOT_FOUND)
            remains.values.emplace_back(name);
    }
    return remains;
}

}  // namespace

bool load(ConversionOptions& options)
{
    const RegistryLock lock(RegistryLock::Folders::Create);
    takeOverEarlierOptions();
    const ConversionOptions defaults;
    DWORD flags = defaults.polyFlags;
    DWORD custom = CUSTOM_DEFAULT;
    auto txOpt = static_cast<DWORD>(defaults.txOpt);
    auto txWidth = static_cast<DWORD>(defaults.txWidth);
    auto txHeight = static_cast<DWORD>(defaults.txHeight);
    const StoredDword steps[] = {
        {POLY_FLAGS, &flags}, {CUSTOM, &custom}, {TX_OPT, &txOpt}, {TX_WIDTH, &txWidth}, {TX_HEIGHT, &txHeight},
    };

    LONG status = ERROR_SUCCESS;
    DWORD lenient = 0;
    DWORD map = 0;
    {
        HeldKey key;
        for (const StoredDword& step : steps) {
            loadStep(key, step, status);
        }
        // Neither written when missing nor part of the result, so that
        // options stored by earlier versions load as they did.
        if (key.open(PRODUCT_KEY)) {
            key.query(LENIENT, lenient);
            key.query(MAP, map);
        }
    }

    options.txOpt = static_cast<TextureSizeMode>(static_cast<std::int32_t>(txOpt));
    options.txWidth = static_cast<std::int32_t>(txWidth);
    options.txHeight = static_cast<std::int32_t>(txHeight);
    options.polyFlags = flags;
    options.useCustomFlags = (custom & CUSTOM_CUSTOM_FLAGS) != 0;
    options.resetFiles = (custom & CUSTOM_RESET_FILES) != 0;
    options.lenient = lenient != 0;
    options.map = map != 0;
    return status == ERROR_SUCCESS;
}

std::string SaveOutcome::warning() const
{
    return "the options were saved without the lock that keeps two programs from saving them at once (" +
           (lockReason.empty() ? std::string("for want of memory") : lockReason) +
           "); another program saving them at the same moment may have left some of its values beside these";
}

SaveOutcome save(const ConversionOptions& options)
{
    const std::pair<const char*, DWORD> values[] = {
        {POLY_FLAGS, options.polyFlags},
        {CUSTOM, customBits(options)},
        {TX_OPT, static_cast<DWORD>(options.txOpt)},
        {TX_HEIGHT, static_cast<DWORD>(options.txHeight)},
        {TX_WIDTH, static_cast<DWORD>(options.txWidth)},
        {LENIENT, options.lenient ? 1u : 0u},
        {MAP, options.map ? 1u : 0u},
    };
    const RegistryLock lock(RegistryLock::Folders::Create);
    HeldKey key;
    for (const auto& [name, value] : values) {
        if (key.openOrCreate(PRODUCT_KEY)) {
            key.write(name, value);
        }
    }
    return SaveOutcome{lock.held(), lock.reason()};
}

Remains removeAll()
{
    RegistryLock lock(RegistryLock::Folders::ExistingOnly);
    removeUnder(STORE_ROOT);
    // Only an administrator may; for anyone else this changes nothing.
    if (EARLIER_ROOT != STORE_ROOT)
        removeUnder(EARLIER_ROOT);
    const Remains remains = remainsUnderStoreRoot();
    if (remains.empty())
        lock.removeProgramFolders();
    return remains;
}

}  // namespace SettingsStore
