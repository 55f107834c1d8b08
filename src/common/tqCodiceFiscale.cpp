/*
 * Cuts the tax code at fixed offsets and joins the decoded pieces with semicolons. Year, month,
 * day and sex come from the characters alone, while birthplace and province need a look-up in a
 * recordset that is opened, reached and closed by name.
 */
#include "common/tqCodiceFiscale.h"

#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"

namespace tqGestioneStringheProgrammi {

namespace {

// The number made by the leading digits ("4A" gives 4, "A4" gives 0).
int cifreIniziali(const QString &s)
{
    int n = 0;
    for (const QChar c : s) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

} // namespace

QString DecodificaCodiceFiscale(const QString &nomeConnessione, const QString &codiceFiscale)
{
    using namespace tqGestioneTabelle;
    if (codiceFiscale.size() != 16)
        return QStringLiteral(";;;");

    const int anno2 = cifreIniziali(codiceFiscale.mid(6, 2));
    // The position in the list gives the month: "A" is 1, "H" is 6, "T" is 12; a letter not listed
    // gives month 0.
    const int mese = int(QStringLiteral("ABCDEHLMPRST").indexOf(codiceFiscale.at(8))) + 1;
    int giorno = cifreIniziali(codiceFiscale.mid(9, 2));
    const QString catastale = codiceFiscale.mid(11, 4);

    QString sesso = QStringLiteral("M");
    // A woman's day of birth is written with 40 added: 55 gives "F" and day 15.
    if (giorno > 40) {
        sesso = QStringLiteral("F");
        giorno -= 40;
    }
    const int annoCorrente = Orologio::Oggi().year() % 100;
    // In 2026 the digits 26 give 2026 and 27 give 1927.
    const int anno = anno2 <= annoCorrente ? 2000 + anno2 : 1900 + anno2;

    QString luogo, provincia;
    const QString nomeRs = QStringLiteral("rsBelfiore");
    if (ApriTabella(nomeConnessione, QStringLiteral("SELECT * FROM ComuniCU WHERE CodiceBelfiore=?"), {catastale},
                    adOpenStatic, adLockBatchOptimistic, nomeRs)) {
        Recordset &rs = TabelleAperte(nomeRs);
        if (!rs.Eof()) {
            luogo = rs[QStringLiteral("Descrizione")].Testo().toUpper();
            provincia = rs[QStringLiteral("Provincia")].Testo().toUpper();
        }
    }
    if (TabellaAperta(nomeRs))
        ChiudiTabella(nomeRs);

    return QStringLiteral("%1/%2/%3;%4;%5;%6")
        .arg(giorno, 2, 10, QLatin1Char('0'))
        .arg(mese, 2, 10, QLatin1Char('0'))
        .arg(anno, 4, 10, QLatin1Char('0'))
        .arg(sesso, luogo, provincia);
}

} // namespace tqGestioneStringheProgrammi
