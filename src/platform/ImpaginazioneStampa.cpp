/*
 * Computes where texts start, splits them into lines and fills in placeholders, keeping no state
 * between calls. RigheCella builds on Righe and takes its measuring function from the caller, so
 * no font or printer is needed here.
 */
#include "platform/ImpaginazioneStampa.h"

namespace ImpaginazioneStampa {

double InizioTesto(int allineamento, double x, double larghezza, double xPrecedente, const Orizzonte &o)
{
    // These codes ignore x, so they are settled before the test for zero. With a page of 210 and a
    // text of 50, code 6 gives (210 - 50) / 2 = 80.
    switch (allineamento) {
    case 4:
        return o.margineSinistro;
    case 5:
        return o.margineDestro - larghezza;
    case 6:
        return (o.larghezzaPagina - larghezza) / 2;
    default:
        break;
    }
    // The text starts here even for codes 2 and 3: its width is not subtracted.
    if (x == 0)
        return xPrecedente;
    switch (allineamento) {
    case 2:
        return x - larghezza;
    case 3:
        return x - larghezza / 2;
    default:
        return x;
    }
}

QStringList Righe(const QString &testo)
{
    if (!testo.contains(QLatin1Char('\n')) && !testo.contains(QLatin1Char('\r')))
        return {testo};
    QStringList righe;
    QString riga;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            righe.append(riga);
            riga.clear();
            // CR LF counts as one break, so its second half is skipped.
            if (c == QLatin1Char('\r') && i + 1 < testo.size() && testo.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            riga.append(c);
        }
    }
    // Added even when empty: "a\n" gives "a" and "", and the result has at least one line.
    righe.append(riga);
    return righe;
}

QStringList RigheCella(const QString &testo, double larghezza, const std::function<double(const QString &)> &misura)
{
    QStringList risultato;
    for (const QString &riga : Righe(testo)) {
        // A width of zero or less turns wrapping off. A line that fits keeps its blanks as they
        // are, while a wrapped one has runs of blanks reduced to one.
        if (larghezza <= 0 || misura(riga) <= larghezza) {
            risultato.append(riga);
            continue;
        }
        // Greedy wrap at blanks: the line grows word by word while it fits.
        const QStringList parole = riga.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString corrente;
        for (const QString &parola : parole) {
            if (corrente.isEmpty()) {
                corrente = parola;
                continue;
            }
            const QString prova = corrente + QLatin1Char(' ') + parola;
            if (misura(prova) <= larghezza) {
                corrente = prova;
            } else {
                risultato.append(corrente);
                corrente = parola;
            }
        }
        risultato.append(corrente);
    }
    return risultato;
}

bool HaSegnaposti(const QString &testo)
{
    // Looks for the opening marks only, so an unclosed "(." also answers true.
    return testo.contains(QLatin1String("(.")) || testo.contains(QLatin1String("[."));
}

QString ChiaveSegnaposto(const QString &nome)
{
    QString n = nome.trimmed();
    // The length test rules out "(.)", whose single dot would serve both marks.
    if (n.startsWith(QLatin1String("(.")) && n.endsWith(QLatin1String(".)")) && n.size() >= 4)
        n = n.mid(2, n.size() - 4);
    return n.toUpper();
}

QString RisolviSegnaposti(const QString &testo, const QHash<QString, QString> &valori, int pagina)
{
    static const QString pag = QStringLiteral("[.PAGINA.]");
    QString risultato;
    risultato.reserve(testo.size());
    qsizetype i = 0;
    while (i < testo.size()) {
        if (testo.at(i) == QLatin1Char('(') && i + 1 < testo.size() && testo.at(i + 1) == QLatin1Char('.')) {
            const qsizetype fine = testo.indexOf(QLatin1String(".)"), i + 2);
            // Without a closing mark the bracket is copied as ordinary text.
            if (fine >= 0) {
                const QString nome = testo.mid(i + 2, fine - i - 2).toUpper();
                // The value is not scanned again, so placeholders inside it stay as written.
                risultato += valori.value(nome);
                i = fine + 2;
                continue;
            }
        } else if (testo.at(i) == QLatin1Char('[') &&
                   QStringView(testo).mid(i, pag.size()).compare(pag, Qt::CaseInsensitive) == 0) {
            risultato += QString::number(pagina);
            i += pag.size();
            continue;
        }
        risultato += testo.at(i);
        ++i;
    }
    return risultato;
}

} // namespace ImpaginazioneStampa
