#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velmora::ui {
namespace {

// Key names stay as printed on the keys. Qt's Japanese catalogue also cuts
// some of them short ("Backspa"), in menus and in the key list alike.
class KeyNameTranslator : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (context != nullptr && qstrcmp(context, "QShortcut") == 0)
            return QString::fromLatin1(sourceText);
        return {};
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallJapaneseTranslations(QCoreApplication& app) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    auto* translator = new QTranslator(&app);
    if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    // Installed last, asked first.
    app.installTranslator(new KeyNameTranslator(&app));
    return true;
}

}  // namespace velmora::ui
