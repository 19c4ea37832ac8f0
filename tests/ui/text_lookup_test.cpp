/*
 * Checks how a text is matched against a small catalog and translated, using a translator held in
 * memory instead of translation files. A catalog entry gives the context and the Chinese source,
 * the translator answers for the two joined by a bar, and the lookup puts the values cut from the
 * text into the answer. The last test covers the Chinese setting, where an installed translation
 * must have no effect.
 */
#include "ui/language.h"
#include "ui/language_catalog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

#include "qt_app.h"

namespace gl {
namespace {

// A translator with a few English texts, installed for one test.
class EnglishTexts : public QTranslator {
public:
    explicit EnglishTexts(QHash<QString, QString> texts) : texts_(std::move(texts))
    {
        // Needs the application object, so a test calls EnsureApplication first. By now texts_ is
        // filled and can answer lookups.
        QCoreApplication::installTranslator(this);
    }
    ~EnglishTexts() override { QCoreApplication::removeTranslator(this); }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // An unknown key gives a null string, which is how a Qt translator reports that it has no
        // translation.
        return texts_.value(QString::fromUtf8(context) + u'|' + QString::fromUtf8(source));
    }

private:
    QHash<QString, QString> texts_;
};

constexpr CatalogEntry kEntries[] = {
    {"gl", "磁盘已满"},
    {"gl", "无法打开 %1：%2"},
    {"gl", "无法打开数据库 %1：%2"},      // more specific than the one above
    {"gl::Store", "保存失败：%1"},
    {"gl", "第 %2 行：%1"},              // values in another order
    {"gl", "没有译文的 %1"},
    {"gl", "%1"},                        // matches anything: never a pattern
};

struct TranslationCase {
    const char* Text;
    const char* Expected;
};

TEST(UiLanguage, TextsAndPatternsAreFoundAndFilledWithTheirValues)
{
    test::EnsureApplication();
    const EnglishTexts english({
        {QStringLiteral("gl|磁盘已满"), QStringLiteral("Disk full")},
        {QStringLiteral("gl|无法打开 %1：%2"), QStringLiteral("Cannot open %1: %2")},
        {QStringLiteral("gl|无法打开数据库 %1：%2"), QStringLiteral("Cannot open the database %1: %2")},
        {QStringLiteral("gl::Store|保存失败：%1"), QStringLiteral("Saving failed: %1")},
        {QStringLiteral("gl|第 %2 行：%1"), QStringLiteral("line %2: %1")},
    });
    const auto catalog = MakeTextCatalog(kEntries);
    // Values are translated in turn: the text starting with 保存失败 yields 无法打开 x：磁盘已满 as its %1,
    // which matches a pattern itself, and its %2 is then found as a whole text. Texts of several
    // lines are handled line by line, and what matches nothing comes back unchanged.
    const TranslationCase cases[] = {
        {"磁盘已满", "Disk full"},
        {"无法打开 /tmp/数据.db：磁盘已满", "Cannot open /tmp/数据.db: Disk full"},
        {"无法打开数据库 a.db：权限不足", "Cannot open the database a.db: 权限不足"},
        {"保存失败：无法打开 x：磁盘已满", "Saving failed: Cannot open x: Disk full"},
        {"第 7 行：未知的命令", "line 7: 未知的命令"},
        {"磁盘已满\n无法打开 x：磁盘已满\n从未见过的文字", "Disk full\nCannot open x: Disk full\n从未见过的文字"},
        {"没有译文的 x", "没有译文的 x"},        // a pattern without a translation
        {"从未见过的文字", "从未见过的文字"},
        {"GeneratorSpeed 1500.0", "GeneratorSpeed 1500.0"},
        {"", ""},
    };
    for (const TranslationCase& c : cases)
        EXPECT_EQ(TranslateText(*catalog, QString::fromUtf8(c.Text)), QString::fromUtf8(c.Expected)) << c.Text;
}

TEST(UiLanguage, ChineseLeavesEveryTextAsItIs)
{
    test::EnsureApplication();
    const EnglishTexts english({{QStringLiteral("gl|磁盘已满"), QStringLiteral("Disk full")}});
    ASSERT_EQ(CurrentUiLanguage(), UiLanguage::Chinese);
    // The translator does offer "Disk full" for this text, so getting the source back shows that
    // the language setting decides.
    EXPECT_EQ(UiText(std::string_view("磁盘已满")), QStringLiteral("磁盘已满"));
    EXPECT_EQ(UiText(QStringLiteral("随便什么")), QStringLiteral("随便什么"));
}

}  // namespace
}  // namespace gl
