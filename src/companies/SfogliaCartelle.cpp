/*
 * Asks for a folder through a replaceable function, or through Qt's dialog when none is set, and
 * brings the answer to one form.
 */
#include "companies/SfogliaCartelle.h"

#include <QDir>
#include <QFileDialog>

#include <utility>

namespace SfogliaCartelle {

namespace {

Scelta &scelta()
{
    static Scelta s;
    return s;
}

} // namespace

Scelta ImpostaScelta(Scelta nuova)
{
    return std::exchange(scelta(), std::move(nuova));
}

QString Scegli(QWidget *proprietario, const QString &iniziale)
{
    const QString titolo = QStringLiteral("Selezionare la cartella destinazione");
    QString cartella =
        scelta() ? scelta()(proprietario, iniziale, titolo)
                 : QFileDialog::getExistingDirectory(proprietario, titolo, iniziale, QFileDialog::ShowDirsOnly);
    // An empty answer stays empty, so giving up is not mistaken for the root folder; "/mnt/copie"
    // becomes "/mnt/copie/".
    cartella = QDir::fromNativeSeparators(cartella.trimmed());
    if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella;
}

} // namespace SfogliaCartelle
