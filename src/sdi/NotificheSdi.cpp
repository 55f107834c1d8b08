/*
 * Splits notification file names at their first two underscores to get type, progressive and
 * invoice file. It also asks the register, by COUNT queries, what is recorded about an invoice,
 * and produces new send progressives. NotificaDiScarto joins the first job to the files: the type
 * read from the name decides which element of the document in the reception folder is examined.
 * For progressives, the clock gives a number of seconds, ProgressivoDaNumero turns it into text,
 * and NuovoProgressivoInvio repeats this until the value is unused.
 */
#include "sdi/NotificheSdi.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringheProgrammi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/NomiFileSdi.h"
#include "shell/Avvio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

namespace tg = tqGestioneTabelle;

namespace mFatturaElettronica {

namespace {

// Positions (0-based) of the first two "_" of a name; -1 when missing.
struct Trattini
{
    qsizetype p1 = -1;
    qsizetype p2 = -1;
};

// In "ITx_00001_NS_001.xml" p1 is 3 and p2 is 9. The functions below cut by fixed offsets from p2,
// so they test p2 < 0 before cutting.
Trattini Posizioni(const QString &cNomeFile)
{
    Trattini t;
    t.p1 = cNomeFile.indexOf(QLatin1Char('_'));
    if (t.p1 >= 0)
        t.p2 = cNomeFile.indexOf(QLatin1Char('_'), t.p1 + 1);
    return t;
}

qint64 Conteggio(const QString &cDb, const QString &sql, const QVariantList &valori)
{
    return tg::ConnessioneCondivisa(cDb)->Valore(sql, valori).toLongLong();
}

// Put as it stands into the WHERE clause of the joined queries. It holds no "?", so the file name
// stays their only bound value, and TipoDocumento has no table prefix, so just one of the joined
// tables may have a column of that name.
const QString IntegrazioneSql = QStringLiteral("TipoDocumento IN (6, 8, 9, 10, 11, 19)");

} // namespace

QString TestoTipoNotifica(const QString &cTipo)
{
    static const QHash<QString, QString> testi = {
        {QStringLiteral("RC"), QStringLiteral("Ricevuta di consegna")},
        {QStringLiteral("NS"), QStringLiteral("Notifica di scarto")},
        {QStringLiteral("MC"), QStringLiteral("Notifica di mancata consegna")},
        {QStringLiteral("NE"), QStringLiteral("Notifica esito cedente / prestatore")},
        {QStringLiteral("MT"), QStringLiteral("File di metadati")},
        {QStringLiteral("EC"), QStringLiteral("Notifica di esito cessionario / committente")},
        {QStringLiteral("SE"), QStringLiteral("Notifica di scarto esito cessionario / committente")},
        {QStringLiteral("DT"), QStringLiteral("Notifica di decorrenza termini")},
        {QStringLiteral("AT"),
         QStringLiteral("Attestazione di avvenuta trasmissione della fattura con impossibilità di recapito")},
    };
    return testi.value(cTipo, QStringLiteral("Notifica non riconosciuta!"));
}

QString TipoNotifica(const QString &cNomeFile, bool lVerifica)
{
    // An empty answer from VerificaNomeNotifica means the name is accepted; a text means it is
    // refused.
    if (lVerifica && !NomiFileSdi::VerificaNomeNotifica(cNomeFile).isEmpty())
        return NomeNonConformeVerificato;
    const Trattini t = Posizioni(cNomeFile);
    // With p2 = 9 in "ITx_00001_NS_001.xml" this takes characters 10 and 11, "NS". A name that
    // ends sooner gives a shorter text, not an error.
    return t.p2 < 0 ? QString() : cNomeFile.mid(t.p2 + 1, 2);
}

QString ProgressivoNotifica(const QString &cNomeFile, bool lVerifica)
{
    if (lVerifica && !NomiFileSdi::VerificaNomeNotifica(cNomeFile).isEmpty())
        return NomeNonConformeVerificato;
    const Trattini t = Posizioni(cNomeFile);
    // The offset 4 passes the "_", the two letters of the type and the next "_": with p2 = 9 it
    // starts at 13 and gives "001".
    return t.p2 < 0 ? QString() : cNomeFile.mid(t.p2 + 4, 3);
}

QString FileFatturaNotifica(const QString &cNomeFile)
{
    const Trattini t = Posizioni(cNomeFile);
    // "ITx_00001_NS_001.xml" becomes "ITx_00001.xml": the notification's own extension goes with
    // the part cut off.
    return (t.p2 < 0 ? cNomeFile : cNomeFile.left(t.p2)) + QStringLiteral(".xml");
}

QString CartellaRicezione()
{
    return tqVersioni::CartellaTemp() + QStringLiteral("VelmorastiFEDaSDI/");
}

bool NotificaDiScarto(const QString &cNomeFile)
{
    // Only the name counts: a folder of the path holding "_NS_" says nothing.
    const QString nome = QFileInfo(cNomeFile).fileName();
    const QString tipo = TipoNotifica(nome, false);
    if (tipo != QLatin1String("NS") && tipo != QLatin1String("NE"))
        return false;
    // Any folder given by the caller has been dropped: the document is looked for in the reception
    // folder, and only for NS and NE.
    const QString xml = LetturaDocumento::LeggiDocumentoXml(CartellaRicezione() + nome, true);
    // The text is lowered first, so the match ignores case. An empty Descrizione does not contain
    // the words and therefore counts as a refusal.
    if (tipo == QLatin1String("NS"))
        return !LetturaXml::LeggiElementoXml(xml, QStringLiteral("Descrizione"))
                    .toLower()
                    .contains(QLatin1String("attura duplicata"));
    // Here the doubt goes the other way from NS: without an Esito that is exactly "EC02" the
    // answer is false.
    return LetturaXml::LeggiElementoXml(xml, QStringLiteral("Esito")) == QLatin1String("EC02");
}

bool NonScartata(const QString &cDb, const QString &cNomeFile)
{
    // A file name the register does not hold also counts 0 and gives true, so true does not prove
    // that the invoice exists.
    return Conteggio(cDb,
                     QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche INNER JOIN Notifiche ON "
                                    "FattureElettroniche.ID = Notifiche.IDFatturaElettronica "
                                    "WHERE Notifiche.Tipo = 'NS' AND FattureElettroniche.NomeFile = ?"),
                     {cNomeFile}) <= 0;
}

bool NonScartataIntegrazione(const QString &cDb, const QString &cNomeFile)
{
    // Documents of other types are filtered out and count 0, so they give true even with an NS
    // recorded. FatturaIntegrazione tells the two cases apart.
    return Conteggio(cDb,
                     QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche INNER JOIN Notifiche ON "
                                    "FattureElettroniche.ID = Notifiche.IDFatturaElettronica WHERE ") +
                         IntegrazioneSql +
                         QStringLiteral(" AND Notifiche.Tipo = 'NS' AND FattureElettroniche.NomeFile = ?"),
                     {cNomeFile}) <= 0;
}

bool FatturaIntegrazione(const QString &cDb, const QString &cNomeFile)
{
    // The LEFT JOIN keeps a document that has no notification yet; an inner join would lose it. A
    // document with three notifications counts 3, so only the comparison with 0 has a meaning.
    return Conteggio(cDb,
                     QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche LEFT JOIN Notifiche ON "
                                    "FattureElettroniche.ID = Notifiche.IDFatturaElettronica WHERE ") +
                         IntegrazioneSql + QStringLiteral(" AND FattureElettroniche.NomeFile = ?"),
                     {cNomeFile}) > 0;
}

QString ProgressivoDelMomento(const QDateTime &momento)
{
    // Wall-clock seconds, as the calendar counts them: a change to summer
    // time does not skip an hour of values.
    const QDateTime inizio(QDate(momento.date().year(), 1, 1), QTime(0, 0, 0), Qt::UTC);
    // Both moments are labelled UTC without converting them, which makes every day 86400 seconds
    // long. 00:01:12 on 1 January is 72 seconds, 2 × 36, so "00020". A leap year has 31622400
    // seconds, below 36^5 = 60466176, so five characters suffice; the values start again each
    // year.
    const qint64 secondi = inizio.secsTo(QDateTime(momento.date(), momento.time(), Qt::UTC));
    return ProgressivoDaNumero(secondi);
}

QString ProgressivoDaNumero(qint64 n)
{
    // Four zeros and at least one digit always leave five characters to take: 36 is "10", then
    // "000010", then "00010". A number beyond the range would lose its leading digits and repeat a
    // smaller one's progressive.
    return (QStringLiteral("0000") + tqGestioneStringheProgrammi::NumeroInBase36(qint32(n))).right(5);
}

QString NuovoProgressivoInvio(bool lZip, const QString &cCodiceFiscale)
{
    for (;;) {
        // The clock is read again at each turn; otherwise a used value would be tried for ever.
        const QString progressivo = ProgressivoDelMomento(Orologio::Adesso());
        if (lZip) {
            const QString nome =
                (QStringLiteral("IT") + cCodiceFiscale + QLatin1Char('_') + progressivo + QStringLiteral(".zip"))
                    .toUpper();
            // A folder that does not exist lists nothing, so the value counts as free. Hidden and
            // system files are listed too, since a package with those attributes still occupies
            // its name.
            const QDir cartella(tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("DatiVersoSDI"));
            // A package written by another PC may differ in letter case.
            if (cartella.entryList({nome}, QDir::Files | QDir::System | QDir::Hidden).isEmpty())
                return progressivo;
        } else {
            const qint64 usati = Conteggio(MainModulo::ConnessioneCatalogo,
                                           QStringLiteral("SELECT COUNT(*) FROM DatiGenerali WHERE "
                                                          "IdentificativoInvio = ?"),
                                           {progressivo});
            if (usati <= 0)
                return progressivo;
        }
        // Pending events are handled here between one try and the next, so other code of the
        // program can run before this function returns.
        QCoreApplication::processEvents();
    }
}

void EliminaNotificheDoppie(const QString &cDb)
{
    const auto db = tg::ConnessioneCondivisa(cDb);
    tg::Transazione t(db);
    // The outer test on NULL protects the rows without a file name: they are not in the subquery's
    // list and would all be deleted. For one name with IDs 4, 7 and 9, only 4 stays.
    db->Esegui(QStringLiteral("DELETE FROM Notifiche WHERE NomeFile IS NOT NULL AND ID NOT IN "
                              "(SELECT MIN(ID) FROM Notifiche WHERE NomeFile IS NOT NULL GROUP BY NomeFile)"));
    t.commit();
}

bool EsisteNotificaConsegna(const QString &cDb, qint32 nID)
{
    return Conteggio(cDb,
                     QStringLiteral("SELECT COUNT(*) FROM Notifiche WHERE IDFatturaElettronica = ? "
                                    "AND Tipo IN ('RC', 'MC')"),
                     {nID}) > 0;
}

} // namespace mFatturaElettronica
