/*
 * Assembles daily-receipts XML by joining strings, with no XML writer and no check of the values.
 * A test fills a list of Blocco, by hand or through Riepilogo(), and passes it to Usuale() or
 * DatiDC(), which pick the fields their form uses and return UTF-8 bytes. Both leave optional
 * elements out through Elemento().
 */
#include "CorrispettiviDiProva.h"

namespace CorrispettiviDiProva {

namespace {

QString Elemento(const char *nome, const QString &valore)
{
    // Only a null text drops the element; an empty but non-null one gives <Imposta></Imposta>. The
    // value goes in without escaping.
    if (valore.isNull())
        return QString();
    const QString n = QLatin1String(nome);
    return QLatin1Char('<') + n + QLatin1Char('>') + valore + QStringLiteral("</") + n + QLatin1Char('>');
}

} // namespace

Blocco Riepilogo(const char *aliquota, const char *imposta, const char *ammontare, const char *resi,
                 const char *annulli)
{
    // fromLatin1() turns a null pointer into a null QString, so passing nullptr leaves that
    // element out, while "" writes it empty. imponibile stays null and ventilazione false.
    Blocco b;
    b.aliquota = QString::fromLatin1(aliquota);
    b.imposta = QString::fromLatin1(imposta);
    b.ammontare = QString::fromLatin1(ammontare);
    b.resi = QString::fromLatin1(resi);
    b.annulli = QString::fromLatin1(annulli);
    return b;
}

QByteArray Usuale(const QString &data, const QString &progressivo, const QList<Blocco> &blocchi)
{
    // data must be the bare day: "2026-03-31" becomes "2026-03-31T21:15:00+01:00", with the same
    // offset in summer too.
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<n1:DatiCorrispettivi xmlns:n1=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/"
                               "corrispettivi/dati/v1.0\" versione=\"COR10\">\n"
                               "<Trasmissione><Progressivo>") +
                progressivo +
                QStringLiteral("</Progressivo><Formato>COR10</Formato>"
                               "<Dispositivo><Tipo>RT</Tipo><IdDispositivo>96ABC000001</IdDispositivo></Dispositivo>"
                               "<CodiceFiscaleEsercente>RSSMRA70A01H501U</CodiceFiscaleEsercente>"
                               "<PIVAEsercente>01234567890</PIVAEsercente></Trasmissione>\n"
                               "<DataOraRilevazione>") +
                data + QStringLiteral("T21:15:00+01:00</DataOraRilevazione>\n<DatiRT>\n");
    for (const Blocco &b : blocchi) {
        // The IVA element is written even when both rate and tax are left out, and is then empty.
        x += QStringLiteral("<Riepilogo><IVA>") + Elemento("AliquotaIVA", b.aliquota) + Elemento("Imposta", b.imposta) +
             QStringLiteral("</IVA>");
        if (b.ventilazione)
            x += QStringLiteral("<VentilazioneIVA>SI</VentilazioneIVA>");
        x += Elemento("Ammontare", b.ammontare) + Elemento("TotaleAmmontareResi", b.resi) +
             Elemento("TotaleAmmontareAnnulli", b.annulli) + QStringLiteral("</Riepilogo>\n");
    }
    x += QStringLiteral("</DatiRT>\n</n1:DatiCorrispettivi>\n");
    return x.toUtf8();
}

QByteArray DatiDC(const QString &data, const QString &partitaIva, const QList<Blocco> &blocchi)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<DatiCorrispettivi versione=\"COR10\">\n<DatiDC>\n<IvaIdCodice>") +
                partitaIva + QStringLiteral("</IvaIdCodice>\n<DataRicezione>") + data +
                QStringLiteral("T08:00:00+01:00</DataRicezione>\n");
    // The tax goes into "Iva" here, and imponibile has to be set by hand because Riepilogo()
    // doesn't fill it. resi, annulli and ventilazione are ignored.
    for (const Blocco &b : blocchi)
        x += QStringLiteral("<DettaglioDocCom>") + Elemento("Aliquota", b.aliquota) +
             Elemento("Imponibile", b.imponibile) + Elemento("Iva", b.imposta) + Elemento("Ammontare", b.ammontare) +
             QStringLiteral("</DettaglioDocCom>\n");
    x += QStringLiteral("</DatiDC>\n</DatiCorrispettivi>\n");
    return x.toUtf8();
}

} // namespace CorrispettiviDiProva
