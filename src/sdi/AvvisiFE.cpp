/*
 * Warns about e-invoice packages that are not progressing. One path counts the packages still to
 * be sent, asks the user and opens the package window. The other looks, at most once a day per
 * company folder, for invoices sent days ago that have no notification, and uploads their list
 * with a tail identifying the installation. The day's run is remembered by the modification date
 * of a flag file, written before the search starts.
 */
#include "sdi/AvvisiFE.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/FileCondivisi.h"
#include "common/IstruzioniPreparate.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/ServiziAzienda.h"
#include "sdi/AziendeDelega.h"
#include "sdi/ServiziSdi.h"
#include "shell/Edizione.h"
#include "shell/RegistroFinestre.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace tg = tqGestioneTabelle;

namespace AvvisiFE {

namespace {

const QString Acapo = QStringLiteral("\r\n");

// Year first, as in 2025-03-04, so that SQLite's date() results compare correctly with it as text.
QString iso(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

} // namespace

QString CodaInstallazione()
{
    const QStringList parti = tqVersioni::VersioneProgramma().split(QLatin1Char('.'));
    // A missing or non-numeric part counts as 0 and the third is padded to four digits: "3.2.15"
    // is shown as (3.2.0015), "3.2" as (3.2.0000).
    const auto parte = [&parti](int i) { return i < parti.size() ? parti.at(i).toInt() : 0; };
    return Acapo + Acapo + QStringLiteral("Identificativo Casella: ") + ServiziAzienda::CodiceClienteIntermediario() +
           Acapo + QStringLiteral("Intestazione: ") + AziendeDelega::IntestatarioServizio() + Acapo +
           QStringLiteral("Programma: ") + Edizione::NomeProgramma + QStringLiteral(" (") + QString::number(parte(0)) +
           QLatin1Char('.') + QString::number(parte(1)) + QLatin1Char('.') +
           QStringLiteral("%1").arg(parte(2), 4, 10, QLatin1Char('0')) + QLatin1Char(')');
}

QString TestoPacchettiNonInviati()
{
    return QStringList{QStringLiteral("Avvertenza!"),
                       QStringLiteral("Uno o più pacchetti non sono stati inviati allo SDI"),
                       QStringLiteral("Si consiglia di:"),
                       QStringLiteral(" - Cliccare su SI per iniziare la procedura di invio"),
                       QStringLiteral(" - Nella finestra che seguirà, cliccare su 'Invia Pacchetti allo SDI'"),
                       QStringLiteral("(a sx nel gruppo 'Informazioni')"),
                       QString(),
                       QStringLiteral("Vuoi inviare i pacchetti adesso?")}
        .join(Acapo);
}

qint64 ContaPacchettiNonInviati(tg::Connessione &c)
{
    return c.Valore(QStringLiteral("SELECT COUNT(*) FROM DiarioFlussiSDI WHERE ZipDaInviare AND NOT Inviato"))
        .toLongLong();
}

// Nothing is sent from here: a yes only opens the package window, where the user starts the
// sending.
void AvvisoPacchettiNonInviati(const QString &cConnessione)
{
    if (ContaPacchettiNonInviati(tg::ConnessioniAperte(cConnessione)) <= 0)
        return;
    if (tqSistema::Messaggio(TestoPacchettiNonInviati(), tqSistema::vbYesNo | tqSistema::vbQuestion,
                             TitoloPacchettiNonInviati) != tqSistema::vbYes)
        return;
    RegistroFinestre::Mostra(QStringLiteral("frmFECreazioneArchivioZip"), ServiziAzienda::Principale().Finestra(),
                             true);
}

QString ElencoFileSenzaNotifica(tg::Connessione &c, const QDate &oggi)
{
    // With oggi 10 March 2025 the limits are 2 February and 4 March. Document dates on both limits
    // are taken, while the sending must be earlier than 4 March, so a package sent that day is not
    // reported yet.
    const QString d36 = iso(oggi.addDays(-36));
    const QString d6 = iso(oggi.addDays(-6));
    struct Fattura
    {
        QString file, zip;
    };
    std::vector<Fattura> fatture;
    {
        // The LEFT JOIN keeps invoices without a notification row, whose Tipo is then null and
        // read as empty. The rows are collected first, so this cursor is closed before the loop
        // below runs its own queries and lets events through.
        tg::Cursore q(
            c,
            QStringLiteral("SELECT FattureElettroniche.NomeFile, FattureElettroniche.NuovaPA, "
                           "FattureElettroniche.NomeFileZip FROM FattureElettroniche LEFT JOIN Notifiche "
                           "ON FattureElettroniche.ID = Notifiche.IDFatturaElettronica "
                           "WHERE IFNULL(Notifiche.Tipo, '') = '' AND IFNULL(FattureElettroniche.NomeFileZip, "
                           "'') <> '' AND FattureElettroniche.DaInviare AND FattureElettroniche.Zippato "
                           "AND date(FattureElettroniche.DataDocumento) BETWEEN ? AND ? "
                           "ORDER BY FattureElettroniche.DataDocumento, FattureElettroniche.NumeroDocumento"),
            {d36, d6});
        // The journal is searched by this exact name, so the signed file's extension has to be
        // added here for NuovaPA invoices.
        while (q.Avanti())
            fatture.push_back({q.Testo(0) + (q.Booleano(1) ? QStringLiteral(".p7m") : QString()), q.Testo(2)});
    }
    QString elenco;
    for (const Fattura &f : fatture) {
        // The newest journal row of the file decides (a file packaged twice).
        const QVariant dataOra =
            c.Valore(QStringLiteral("SELECT d.DataOra FROM (SELECT IDDiarioFlussoSDI FROM DiarioFlussiSDIDettagli "
                                    "WHERE NomeFileXml = ? ORDER BY DataOraXml DESC, ID DESC LIMIT 1) AS a1 "
                                    "JOIN DiarioFlussiSDI AS d ON d.ID = a1.IDDiarioFlussoSDI "
                                    "WHERE d.Inviato AND date(d.DataOra) < ?"),
                     {f.file, d6});
        if (!dataOra.isNull()) {
            // Nineteen characters hold date and time to the second: "2025-03-01 10:20:30.123" is
            // listed as 01/03/2025 10:20:30. A text that cannot be read as a date is listed as
            // stored.
            const QDateTime momento = DateItaliane::DaDataOraIso(dataOra.toString().left(19));
            elenco +=
                f.file + QStringLiteral("     ") + f.zip + QStringLiteral("   ") +
                (momento.isValid() ? momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : dataOra.toString()) +
                Acapo;
        }
        QCoreApplication::processEvents();
    }
    return elenco;
}

void SegnalaFileSenzaNotifica(const QString &cConnessione)
{
    const QDateTime adesso = Orologio::Adesso();
    const QString flag = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("Flag.EFE");
    const QFileInfo fi(flag);
    // A flag dated today, or later than today, ends the call.
    if (fi.exists() && fi.lastModified().date() >= adesso.date())
        return;
    // Written before the check, whatever its outcome: a failure to send is
    // not tried again on the same day.
    if (FileCondivisi::Scrivi(flag, Acapo.toLatin1())) {
        // The file's time is set to adesso, the same clock the test above compares with, and not
        // left to that of the disk holding the folder. If the flag could not be written the search
        // still runs, and the next call repeats it.
        QFile f(flag);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(adesso, QFileDevice::FileModificationTime);
    }
    const QString elenco = ElencoFileSenzaNotifica(tg::ConnessioniAperte(cConnessione), adesso.date());
    // Tested before the tail is added, since that is never empty and would cause an upload with no
    // files listed.
    if (elenco.isEmpty())
        return;
    ServiziSdi::UploadElencoFileSenzaNotifica(elenco + CodaInstallazione());
}

} // namespace AvvisiFE
