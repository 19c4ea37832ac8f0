/*
 * Translates finished Chinese texts at display time, including those whose values were already
 * filled in. MakeTextCatalog indexes the sources for exact lookup and turns those with %1 to %9
 * into patterns; TranslateText tries the exact text, then its separate lines, then the patterns,
 * and translates captured values in turn. UiText puts the language switch and a cache in front.
 * Language and cache are shared statics without a lock, so calls belong on one thread.
 */
#include "ui/language.h"
#include "ui/language_catalog.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <vector>

namespace gl {

namespace {

// Every text of the model's, the stores' and the account source's
// translations, with the context the translation tools gave it; generated
// from the translation files by the build.
constexpr CatalogEntry kCatalog[] = {
#include "model_texts.inc"
    {"", ""},   // keeps the table whole when the translations hold nothing yet
};

// A text with %1 … %9 in it, as a pattern that finds the values again.
struct Pattern {
    // Context and Source point into the catalog entries, whose strings must outlive the catalog.
    const char* Context = nullptr;
    const char* Source = nullptr;
    QRegularExpression Match;
    std::vector<int> Numbers;   // the argument number of each capture, in order
    qsizetype Literal = 0;      // characters outside the arguments: the longest wins
};

}  // namespace

struct TextCatalog {
    QHash<QString, const char*> ContextOf;   // exact texts
    std::vector<Pattern> Patterns;
};

namespace {

const QRegularExpression& ArgumentMark()
{
    static const QRegularExpression mark(QStringLiteral("%([1-9])"));
    return mark;
}

}  // namespace

std::shared_ptr<const TextCatalog> MakeTextCatalog(std::span<const CatalogEntry> entries)
{
    auto made = std::make_shared<TextCatalog>();
    TextCatalog& c = *made;
    for (const CatalogEntry& e : entries) {
        if (*e.Source == '\0') continue;
        const QString source = QString::fromUtf8(e.Source);
        // When a source occurs in several contexts, the first one wins.
        if (!c.ContextOf.contains(source)) c.ContextOf.insert(source, e.Context);
        QString expression;
        Pattern p;
        qsizetype at = 0;
        for (auto it = ArgumentMark().globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString literal = source.mid(at, m.capturedStart() - at);
            // "A%1B%2" becomes "A(.*?)B(.*?)" with Numbers {1, 2} and Literal 2. Literal parts are
            // escaped so that brackets or dots in a text match themselves.
            expression += QRegularExpression::escape(literal) + QStringLiteral("(.*?)");
            p.Literal += literal.size();
            p.Numbers.push_back(m.captured(1).toInt());
            at = m.capturedEnd();
        }
        if (p.Numbers.empty()) continue;
        const QString tail = source.mid(at);
        expression += QRegularExpression::escape(tail);
        p.Literal += tail.size();
        if (p.Literal == 0) continue;   // "%1" alone would match anything
        p.Context = e.Context;
        p.Source = e.Source;
        p.Match = QRegularExpression(QRegularExpression::anchoredPattern(expression),
                                     QRegularExpression::DotMatchesEverythingOption);
        c.Patterns.push_back(std::move(p));
    }
    // The most specific pattern first.
    std::stable_sort(c.Patterns.begin(), c.Patterns.end(),
                     [](const Pattern& a, const Pattern& b) { return a.Literal > b.Literal; });
    return made;
}

namespace {

const TextCatalog& TheCatalog()
{
    static const std::shared_ptr<const TextCatalog> catalog = MakeTextCatalog(kCatalog);
    return *catalog;
}

UiLanguage& Language()
{
    static UiLanguage language = UiLanguage::Chinese;
    return language;
}

QHash<QString, QString>& Cache()
{
    static QHash<QString, QString> cache;
    return cache;
}

bool HasChinese(const QString& text)
{
    // The limit lets Latin and Greek text through untranslated, while full-width punctuation
    // counts as Chinese.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

}  // namespace

QString TranslateText(const TextCatalog& catalog, const QString& text, int depth)
{
    if (text.isEmpty() || !HasChinese(text)) return text;
    // Comes before the line split, so a catalog text that itself spans lines is found whole.
    if (const auto it = catalog.ContextOf.constFind(text); it != catalog.ContextOf.constEnd())
        return QCoreApplication::translate(it.value(), text.toUtf8().constData());
    // A report of several problems, one per line: each line on its own.
    if (text.contains(u'\n')) {
        QStringList lines = text.split(u'\n');
        // The depth stays the same because a single line can't be split again.
        for (QString& line : lines) line = TranslateText(catalog, line, depth);
        return lines.join(u'\n');
    }
    // Whole texts start at depth 0 and each captured value goes one deeper, so patterns apply on
    // four levels. Exact lookup still works below that.
    if (depth > 3) return text;
    for (const Pattern& p : catalog.Patterns) {
        const QRegularExpressionMatch m = p.Match.match(text);
        if (!m.hasMatch()) continue;
        const QString translated = QCoreApplication::translate(p.Context, p.Source);
        // An unchanged source means no translation is installed for it; the text then stays whole,
        // and less specific patterns aren't tried.
        if (translated == QString::fromUtf8(p.Source)) return text;
        QString out;
        qsizetype at = 0;
        for (auto it = ArgumentMark().globalMatch(translated); it.hasNext();) {
            const QRegularExpressionMatch mark = it.next();
            out += translated.mid(at, mark.capturedStart() - at);
            const int number = mark.captured(1).toInt();
            // A translation may reorder its arguments, so captures are found by number. With
            // Numbers {1, 2}, a translated "%2" finds index 1 and reads capture 2, as capture 0 is
            // the whole match. A number the source lacks stays as written.
            const auto capture = std::find(p.Numbers.begin(), p.Numbers.end(), number);
            out += capture == p.Numbers.end()
                       ? mark.captured(0)
                       : TranslateText(catalog, m.captured(static_cast<int>(capture - p.Numbers.begin()) + 1), depth + 1);
            at = mark.capturedEnd();
        }
        return out + translated.mid(at);
    }
    return text;
}

UiLanguage CurrentUiLanguage()
{
    return Language();
}

void SetUiLanguage(UiLanguage language)
{
    Language() = language;
    // Cached texts belong to the previous language. Translators should be in place before the next
    // UiText call, because its result is kept until the cache is next cleared.
    Cache().clear();
}

QString UiText(const QString& text)
{
    if (Language() == UiLanguage::Chinese) return text;
    QHash<QString, QString>& cache = Cache();
    if (const auto it = cache.constFind(text); it != cache.constEnd()) return it.value();
    QString translated = TranslateText(TheCatalog(), text, 0);
    // Texts with changing values would otherwise grow the cache without limit; above 8192 entries
    // it is emptied and starts again with this text.
    if (cache.size() > 8192) cache.clear();
    cache.insert(text, translated);
    return translated;
}

QString UiText(std::string_view text)
{
    // The length is passed along, so the UTF-8 view needs no terminating zero.
    return UiText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace gl
