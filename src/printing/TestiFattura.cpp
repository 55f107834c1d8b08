/*
 * Composes the texts printed on invoices, credit notes and pro-formas, and makes the choices of
 * title, layout, logo and owner window. TestoNumero and TitoliAziendaInLinea also draw on the
 * company in line and FileLogo reads folders; the other functions work on their arguments alone.
 * The titles are fetched once as a TitoliAzienda and then passed to the two batch title functions,
 * so a whole batch uses the same set.
 */
#include "printing/TestiFattura.h"

#include "database/CodicePagamento.h"
#include "database/mDittaInLinea.h"

#include <QDir>
#include <QFileInfo>

namespace TestiFattura {

namespace {
const QString ACapo = QStringLiteral("\r\n");
}

// A const at namespace level is private to its file by default; the extern declaration in the
// header is what lets other files use this one.
const QString AvvisoProForma =
    QStringLiteral("Il presente documento non costituisce fattura\r\nche sarà emessa al momento del pagamento.");

NomeDiviso DividiNome(const QString &cRagioneSociale)
{
    // Position 31 counted from 1 is index 30.
    const qsizetype blank = cRagioneSociale.indexOf(QLatin1Char(' '), 30);
    if (blank < 0)
        return {cRagioneSociale, QString()};
    // The blank stays with the first part: one at index 32 gives a first part of 33 characters.
    // When that blank ends the name, the second part is empty.
    return {cRagioneSociale.left(blank + 1), cRagioneSociale.mid(blank + 1)};
}

QString PiedeAzienda(const StampaDocumenti::AziendaStampa &azienda)
{
    QString piede;
    // With "A" in the first line, null in the second and an empty third, the text is "A" and two
    // line breaks before the fourth line.
    for (const auto *riga : {&azienda.cPiede1, &azienda.cPiede2, &azienda.cPiede3})
        if (riga->has_value())
            piede += **riga + ACapo;
    return piede + azienda.cPiede4.value_or(QString());
}

QString TestoNumero(const StampaDocumenti::DocumentoStampa &doc, const StampaDocumenti::AziendaStampa &azienda,
                    qint16 nTipo)
{
    if (azienda.lEscludiStampaNumeroFattura)
        return QStringLiteral("    ");
    return QString::number(doc.nNumeroDocumento) +
           mDittaInLinea::CodaNumero(doc.nSezionale, nTipo, azienda.cCoda, azienda.cCoda2, azienda.cCoda3);
}

QString TestoCodiceCliente(qint64 nCodRubrica, const QString &cPartitaIva)
{
    return QStringLiteral("Cod. cliente: ") + QString::number(nCodRubrica) + QStringLiteral(" - P. Iva: ") +
           (cPartitaIva.isEmpty() ? QString(21, QLatin1Char(' ')) : cPartitaIva);
}

QString TestoCodiceFiscale(const QString &cCodiceFiscale)
{
    return QStringLiteral("C.F.: ") + (cCodiceFiscale.isEmpty() ? QString(26, QLatin1Char(' ')) : cCodiceFiscale);
}

QString RigaComune(const StampaDocumenti::SedeStampa &sede)
{
    // All three or nothing: a missing postal code also drops the town and the province. The test
    // must come before the values are dereferenced.
    if (!sede.cCap || !sede.cComune || !sede.cProvincia)
        return QString();
    return *sede.cCap + QLatin1Char(' ') + *sede.cComune + QLatin1Char(' ') + *sede.cProvincia;
}

QString TestoSemplice(Currency valore)
{
    // Four decimals, then the trailing zeros (and a bare comma) go.
    QString t = valore.formatta(QStringLiteral("0.0000"));
    // The comma stops this loop, so zeros of the whole part survive: "20,0000" becomes "20," and
    // then "20", while "1,5000" becomes "1,5". This depends on the format always writing its four
    // decimals.
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

QString TestoRiga(const StampaDocumenti::RigaStampa &riga)
{
    if (!riga.lRichiestaQuantita)
        return riga.cRigaInFattura;
    // A quantity of 1.5 at 100 adds "(1,5 x Euro 100,00)" on a new line; the price shows at least
    // two decimals and at most four.
    return riga.cRigaInFattura + ACapo + QLatin1Char('(') + TestoSemplice(riga.nQuantita) + QStringLiteral(" x Euro ") +
           riga.nImportoUnitario.formatta(QStringLiteral("#,##0.00##")) + QLatin1Char(')');
}

bool UsaLayoutRitenute(const StampaDocumenti::DocumentoStampa &doc)
{
    // The test is for non-zero, not for positive, so negative amounts choose this layout too.
    return !doc.nCassa1.isZero() || !doc.nCassa2.isZero() || !doc.nRitenutaAcconto.isZero() ||
           !doc.nAltraRitenuta.isZero();
}

bool LottoProfessionale(Currency nAlqCassa1, Currency nAlqCassa2, Currency nAlqRA, Currency nAlqAR,
                        bool lDocumentoConRitenute)
{
    // A batch has one layout for all its documents, so a single document with withholdings, or one
    // company rate, decides for the whole batch.
    return lDocumentoConRitenute || !nAlqCassa1.isZero() || !nAlqCassa2.isZero() || !nAlqRA.isZero() ||
           !nAlqAR.isZero();
}

TitoliAzienda TitoliAziendaInLinea()
{
    // The braces fill the fields by position, so this order must stay that of the struct.
    return {mDittaInLinea::TitoloFattura(), mDittaInLinea::TitoloNotaCredito(), mDittaInLinea::TitoloProForma(),
            mDittaInLinea::TitoloIntegrazione()};
}

QString TitoloDocumentoLotto(const TitoliAzienda &titoli, bool lEmessa, bool lNC, int nSezionale)
{
    if (!lEmessa)
        return titoli.cProForma;
    // The order of the tests matters: a credit note in series 7 gets the integration title, one in
    // series 1 the invoice title, and one in series 3 the credit-note title.
    if (nSezionale >= 6)
        return titoli.cIntegrazione;
    if (nSezionale == 1)
        return titoli.cFattura;
    return lNC ? titoli.cNotaCredito : titoli.cFattura;
}

QString TitoloLavoroLotto(const TitoliAzienda &titoli, bool lEmessa, bool lNC)
{
    if (!lEmessa)
        return titoli.cProForma;
    return lNC ? titoli.cNotaCredito : titoli.cFattura;
}

QString FileLogo(const QString &cCartellaAzienda, const QString &cCartellaProgramma)
{
    for (const QString &cartella : {cCartellaAzienda, cCartellaProgramma}) {
        // An empty path would make QDir search the working directory.
        if (cartella.isEmpty())
            continue;
        const QDir dir(cartella);
        // Name filters ignore case unless told otherwise; "LOGO.IMG" sorts before its other spellings.
        const QStringList nomi = dir.entryList({QStringLiteral("LOGO.IMG")}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &nome : nomi) {
            const QFileInfo fi(dir.filePath(nome));
            if (!fi.isSymLink() && fi.isFile())
                return fi.filePath();
        }
    }
    return QString();
}

QString NomeFinestraProprietaria(bool lEmessa, bool lDigitalizzazione, bool lEmail, bool lCartellaConsultazione)
{
    // When several flags are set, e-mail wins over the archive, and the archive over the
    // consultation folder. The names must equal the windows' objectName, which StampaFatture
    // compares with them.
    if (lEmail)
        return QStringLiteral("frmEmailInvioFatture");
    if (lDigitalizzazione)
        return QStringLiteral("frmDigitalizzazioneFatture");
    if (lCartellaConsultazione)
        return QStringLiteral("frmCartellaConsultazione");
    return lEmessa ? QStringLiteral("frmFatturaImmediata") : QStringLiteral("frmFatturaProForma");
}

} // namespace TestiFattura
