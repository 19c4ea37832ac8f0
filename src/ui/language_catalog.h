#pragma once
// The table UiText looks texts up in, for the language's own tests: a
// catalog made from entries, and the lookup over it.

#include <QString>
#include <memory>
#include <span>

namespace gl {

struct CatalogEntry {
    const char* Context;
    const char* Source;
};

struct TextCatalog;

std::shared_ptr<const TextCatalog> MakeTextCatalog(std::span<const CatalogEntry> entries);

// text translated with the installed translators, found in catalog exactly
// or through a pattern (depth: how deep in a message carried by another).
QString TranslateText(const TextCatalog& catalog, const QString& text, int depth = 0);

}  // namespace gl
