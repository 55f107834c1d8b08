/*
 * Turns one journal row, picked by its ID, into an HTML page telling what happened to that flow
 * and what it still waits for. A page function runs the reader, which copies the row into a plain
 * struct, then passes it with the context from the settings to the report builder. The SDI page
 * also gathers the supply's detail rows and, for a supply sent out, the path of its outcome file.
 * A missing row ends the path early with an empty page. The code only reads, and keeps no state
 * between calls.
 */
#include "sdihub/MonitoraggioFlussi.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "sdi/FlussiRicevutiFE.h"
#include "sdihub/AcquisizioneClienti.h"
#include "sdihub/AcquisizioneSdI.h"
#include "sdihub/HubSdi.h"

#include <QFileInfo>

namespace tg = tqGestioneTabelle;

namespace MonitoraggioFlussi {

namespace {

const QString BR = QStringLiteral("<BR>");

// For values put into the page, never for finished markup: "<BR>" passed through here would show
// as text instead of breaking the line.
QString html(const QString &testo)
{
    return testo.toHtmlEscaped();
}

// A count as the system writes it ("" for Null).
QString numero(const QVariant &v)
{
    // Null must be caught first, because toLongLong() would turn it into 0 and the page would show
    // a count nobody recorded.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// The counts section: only when none is Null and their sum is above 0.
QString contenuto(const QVariant &emesse, const QVariant &ricevute, const QVariant &notifiche)
{
    // One Null hides all three counts, even when the others are above 0. With 0, 0, 0 the section
    // is left out; with 2, 0, 0 it appears and shows the zeros too.
    if (emesse.isNull() || ricevute.isNull() || notifiche.isNull() ||
        emesse.toLongLong() + ricevute.toLongLong() + notifiche.toLongLong() <= 0)
        return QString();
    return QStringLiteral("Contenuto del file: ") + BR + QStringLiteral(" Numero fatture emesse: ") + numero(emesse) +
           BR + QStringLiteral(" Numero fatture ricevute: ") + numero(ricevute) + BR +
           QStringLiteral(" Numero Notifiche: ") + numero(notifiche) + BR;
}

// Keeps Null apart from 0 by returning an empty QVariant, which is what contenuto() tests with
// isNull(). A plain integer would lose that difference.
QVariant conteggio(const tg::Campo &c)
{
    return c.IsNull() ? QVariant() : QVariant(c.Intero());
}

} // namespace

Contesto ContestoHub()
{
    // The values go in unescaped; each report builder escapes them when it writes them into its
    // page, so escaping here as well would show "&amp;amp;" for an "&".
    return {.server = HubSdi::NomeServer(HubSdi::HostSdiLocale()),
            .nomeTrasferimento = HubSdi::NomeTrasferimentoWeb(),
            .serverWeb = HubSdi::IndirizzoServerWeb()};
}

QString TestoData(const QDateTime &d)
{
    if (!d.isValid())
        return QString();
    // Exactly midnight counts as a date without a time: 5 March 2024 00:00:00 gives "05/03/2024",
    // one second later gives "05/03/2024 00:00:01". In Qt formats "MM" is the month and "mm" the
    // minutes, so the case of the letters matters.
    if (d.time() == QTime(0, 0))
        return d.date().toString(QStringLiteral("dd/MM/yyyy"));
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString ReportClienti(const RigaFlussoWeb &r, const Contesto &c)
{
    // Server and job name are escaped once here and joined as they are below; wrapping them in
    // html() again would escape them twice.
    const QString server = html(c.server);
    const QString job = html(c.nomeTrasferimento);
    QString t = QStringLiteral("<H3>Tabella DiarioFlussiWeb - ID_Record: ") + QString::number(r.id) + BR + BR;
    t += QStringLiteral("Data: ") + TestoData(r.dataOra) + BR + BR;
    // Type 1 goes towards the client and type 2 comes from the client. A row of another type gets
    // only the heading, the date and the counts.
    if (r.tipo == 1) {
        t += BR + QStringLiteral("Flusso: SISTEMA di INTERSCAMBIO >>>>> CLIENTE") + BR + BR;
        t += QStringLiteral("File prelevato da <B>SDI - Acquisizione</B> : ") + html(r.nomeFileSDIWeb) + BR;
        t += QStringLiteral("nella cartella: ") + server + QStringLiteral(" \\ SDILOCALE \\ StoricoDatiDaSdI\\") + BR +
             BR;
        t += QStringLiteral("Destinato al cliente: ") + html(r.identificativo) + BR + BR;
        // In this direction inviatoACliente decides the ending: the client file name is shown only
        // once the file has been sent, otherwise the page says the transfer job has still to
        // handle it.
        if (r.inviatoACliente)
            t += QStringLiteral("File inviato al Cliente: ") + html(r.nomeFileClienteWeb) + BR + BR +
                 QStringLiteral("nella cartella: ") + server +
                 QStringLiteral(" \\ SDILOCALE \\ StoricoDatiVersoClienti \\") + BR;
        else
            t += QStringLiteral("NON ancora trattato da <B>") + job + QStringLiteral("</B>") + BR;
    } else if (r.tipo == 2) {
        t += QStringLiteral("\r\nFlusso CLIENTE >>>>> SISTEMA di INTERSCAMBIO") + BR + BR;
        t += QStringLiteral("File scaricato da ") + job + QStringLiteral(": ") + html(r.nomeFileClienteWeb) + BR;
        t += QStringLiteral("nella cartella: ") + server + QStringLiteral(" \\ SDILOCALE \\ StoricoDatiDaClienti \\") +
             BR;
        t += QStringLiteral("Ricevuto dal cliente: ") + html(r.identificativo) + BR + BR;
        // Here the deciding flag is trattatoVersoSDI, not inviatoACliente. Until it is set the SDI
        // file name is left out and the page names the run being waited for.
        if (r.trattatoVersoSDI)
            t += QStringLiteral("File inviato a SDI: ") + html(r.nomeFileSDIWeb) + BR + BR +
                 QStringLiteral("nella cartella: ") + server +
                 QStringLiteral(" \\ SDILOCALE \\ StoricoDatiVersoSdI \\") + BR;
        else
            t += QStringLiteral("IN ATTESA di eseguire: <B>CLIENTI - Acquisizione</B>") + BR;
    }
    return t + contenuto(r.numeroEmesse, r.numeroRicevute, r.numeroNotifiche);
}

QString ElencoDettagliSupporto(const QList<DettaglioFornitura> &dettagli)
{
    QString t = QStringLiteral("<p>Dettagli:") + BR;
    // The identifier and file name are escaped one by one, so the list markup around them stays
    // intact. An empty list leaves the "Dettagli:" heading alone.
    for (const DettaglioFornitura &d : dettagli)
        t += QStringLiteral("<li>") + html(d.identificativo) + QStringLiteral(" (") + html(d.nomeFileCliente) +
             QStringLiteral(")") + BR;
    return t;
}

QString ReportSdI(const RigaFlussoSdI &r, const QList<DettaglioFornitura> &dettagli, const Contesto &c,
                  const QString &fileEsito)
{
    const QString server = html(c.server);
    QString t = QStringLiteral("<h3>Tabella DiarioFlussiGestioneSDI - ID_Record: ") + QString::number(r.id) +
                QStringLiteral(" - Data: ") + TestoData(r.dataOra);
    if (r.tipo == 1) {
        t += QStringLiteral("<p>Flusso verso il SISTEMA di INTERSCAMBIO<p>Clienti - Acquisizione:"
                            "<li>ha inserito un record in DiarioFlussiGestioneSdi (TrattatoVersoCliente = False)"
                            "<li>ha inserito un record in DiarioFlussiGestioneSDIDettagli");
        t += QStringLiteral("<li>ha copiato il file ") + html(r.nomeFileSDI) + QStringLiteral(" nella cartella : ") +
             server + QStringLiteral(" \\ SDILOCALE \\ StoricoDatiVersoSdI\\");
        t += ElencoDettagliSupporto(dettagli);
        // The link needs both an outcome recorded in the row and a file path from the caller;
        // either one missing drops the whole line. The file name is cut from the raw path and
        // escaped afterwards, since escaping first would alter the path being split.
        if (!r.esitoFlusso.isEmpty() && !fileEsito.isEmpty())
            t += QStringLiteral("Esito: ") +
                 FlussiRicevutiFE::LinkHtml(html(fileEsito), html(QFileInfo(fileEsito).fileName()));
    } else if (r.tipo == 2 && r.esitoFlusso == AcquisizioneSdI::EsitoFornituraRipetuta) {
        // This case has to stand before the general type 2 branch, whose condition matches these
        // rows too. Taken there, a repeated supply would be described as an ordinary one, waiting
        // for Conferma or already passed on. Details are not listed here, even if the caller
        // supplies some.
        t += QStringLiteral("<p>Flusso ricevuto di nuovo dal SISTEMA di INTERSCAMBIO<p>SdI - Acquisizioni (Azzera):"
                            "<li>ha inserito un record in DiarioFlussiGestioneSdi (EsitoFlusso = ") +
             html(r.esitoFlusso) + QStringLiteral(")");
        t += QStringLiteral("<li>ha copiato il file ") + html(r.nomeFileSDI) + QStringLiteral(" nella cartella: ") +
             server + QStringLiteral(" \\ SDILOCALE \\ StoricoDatiDaSdI\\") + BR + BR;
        t += QStringLiteral("<p>Fornitura già acquisita: NON smistata di nuovo ai clienti") + BR;
    } else if (r.tipo == 2) {
        t += QStringLiteral("<p>Flusso ricevuto dal SISTEMA di INTERSCAMBIO<p>SdI - Acquisizioni (Azzera):"
                            "<li>ha inserito un record in DiarioFlussiGestioneSdi (TrattatoVersoCliente = False)");
        t += QStringLiteral("<li>ha copiato il file ") + html(r.nomeFileSDI) + QStringLiteral(" nella cartella: ") +
             server + QStringLiteral(" \\ SDILOCALE \\ StoricoDatiDaSdI\\") + BR + BR;
        // The flag separates the two steps of the acquisition: the text above covers Azzera, and
        // the Conferma steps with the detail list appear only when it is set. Otherwise the page
        // ends with the step still to be run.
        if (r.trattatoVersoCliente) {
            t += QStringLiteral("SdI - Acquisizioni (Conferma): "
                                "<li>ha inserito un record in DiarioFlussiWeb (InviatoACliente = False)"
                                "<li>ha modificato DiarioFlussiGestioneSdi (TrattatoVersoCliente = True)"
                                "<li>ha inserito un record di dettaglio per ogni futuro invio a cliente in "
                                "DiarioFlussiGestioneSdiDettagli");
            t += QStringLiteral("<li>ha copiato i singoli file nella cartella: ") + server +
                 QStringLiteral("\\SDILOCALE\\StoricoDatiVersoClienti\\");
            t += ElencoDettagliSupporto(dettagli);
            t += QStringLiteral("<p>Flusso predisposto per ") + html(c.nomeTrasferimento) + BR +
                 QStringLiteral("(Upload su ") + html(c.serverWeb) +
                 QStringLiteral(" / DatiVersoClienti / nr.registrazione/)") + BR;
        } else {
            t += QStringLiteral("<p>IN ATTESA di eseguire SdI - Acquisizioni (Conferma)") + BR;
        }
    }
    return t + contenuto(r.numeroEmesse, r.numeroRicevute, r.numeroNotifiche);
}

std::optional<RigaFlussoWeb> LeggiFlussoWeb(const std::shared_ptr<tg::Connessione> &hub, qint64 id)
{
    // The ID is bound as a parameter rather than joined into the SQL. Columns are then fetched by
    // name, so their order in the table does not matter, but renaming one breaks this reader.
    tg::Recordset rs(hub, QStringLiteral("SELECT * FROM DiarioFlussiWeb WHERE ID = ?"), {id}, tg::adOpenStatic,
                     tg::adLockReadOnly);
    // The check must come before any field is read, as there is no current row at the end of the
    // set. The empty result lets the caller tell a missing row from one whose fields are blank.
    if (rs.Eof())
        return std::nullopt;
    RigaFlussoWeb r;
    r.id = rs[QStringLiteral("ID")].Intero();
    r.dataOra = rs[QStringLiteral("DataOraWeb")].DataOra();
    r.tipo = int(rs[QStringLiteral("TipoFlussoCliente")].Intero());
    r.nomeFileClienteWeb = rs[QStringLiteral("NomeFileClienteWeb")].Testo();
    r.nomeFileSDIWeb = rs[QStringLiteral("NomeFileSDIWeb")].Testo();
    r.identificativo = rs[QStringLiteral("IdentificativoFiscaleClienteWeb")].Testo();
    r.inviatoACliente = rs[QStringLiteral("InviatoACliente")].Booleano();
    r.trattatoVersoSDI = rs[QStringLiteral("TrattatoVersoSDI")].Booleano();
    // The counts go through conteggio() instead of Intero() directly, so that a Null reaches the
    // report as Null.
    r.numeroEmesse = conteggio(rs[QStringLiteral("NumeroEmesseWeb")]);
    r.numeroRicevute = conteggio(rs[QStringLiteral("NumeroRicevuteWeb")]);
    r.numeroNotifiche = conteggio(rs[QStringLiteral("NumeroNotificheWeb")]);
    return r;
}

std::optional<RigaFlussoSdI> LeggiFlussoSdI(const std::shared_ptr<tg::Connessione> &hub, qint64 id)
{
    tg::Recordset rs(hub, QStringLiteral("SELECT * FROM DiarioFlussiGestioneSDI WHERE ID = ?"), {id}, tg::adOpenStatic,
                     tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    RigaFlussoSdI r;
    r.id = rs[QStringLiteral("ID")].Intero();
    r.dataOra = rs[QStringLiteral("DataOraSDI")].DataOra();
    r.tipo = int(rs[QStringLiteral("TipoFlussoSDI")].Intero());
    r.nomeFileSDI = rs[QStringLiteral("NomeFileSDI")].Testo();
    r.trattatoVersoCliente = rs[QStringLiteral("TrattatoVersoCliente")].Booleano();
    r.esitoFlusso = rs[QStringLiteral("EsitoFlusso")].Testo();
    // Same Null-keeping read as for the web journal; the report drops the counts section if one of
    // these is Null.
    r.numeroEmesse = conteggio(rs[QStringLiteral("NumeroEmesse")]);
    r.numeroRicevute = conteggio(rs[QStringLiteral("NumeroRicevute")]);
    r.numeroNotifiche = conteggio(rs[QStringLiteral("NumeroNotifiche")]);
    return r;
}

QList<DettaglioFornitura> LeggiDettagli(const std::shared_ptr<tg::Connessione> &hub, qint64 idFornitura)
{
    // Sorting by ID gives the page a fixed order of clients. A supply without details gives an
    // empty list, not an error.
    tg::Recordset rs(hub,
                     QStringLiteral("SELECT IdentificativoFiscaleCliente, NomeFileCliente FROM "
                                    "DiarioFlussiGestioneSDIDettagli WHERE IDDiarioFlussiGestioneSDI = ? ORDER BY ID"),
                     {idFornitura}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<DettaglioFornitura> dettagli;
    for (; !rs.Eof(); rs.MoveNext())
        dettagli.append({rs[QStringLiteral("IdentificativoFiscaleCliente")].Testo(),
                         rs[QStringLiteral("NomeFileCliente")].Testo()});
    return dettagli;
}

QString FileEsito(const QString &nomeFornitura)
{
    const QString cartella = HubSdi::EsitiFlussi();
    // The name comes from the journal and becomes part of a path, so it must start with "FI." and
    // hold no separator: "FI.01234567890.2020366.0905.001.zip" passes, "FI.a/b.zip" gives "". An
    // unset folder is refused too, since the path would otherwise be relative to the current
    // directory.
    if (cartella.isEmpty() || !nomeFornitura.startsWith(QLatin1String("FI.")) ||
        nomeFornitura.contains(QLatin1Char('/')) || nomeFornitura.contains(QLatin1Char('\\')))
        return QString();
    // Plain joining works because EsitiFlussi() ends in "/" whenever it is set.
    const QString percorso = cartella + AcquisizioneClienti::NomeEsito(nomeFornitura);
    const QFileInfo f(percorso);
    // isFile() follows symbolic links, so a link to a regular file would pass it; the second test
    // is what excludes links.
    return f.isFile() && !f.isSymLink() ? percorso : QString();
}

QString PaginaClienti(const std::shared_ptr<tg::Connessione> &hub, qint64 id)
{
    const std::optional<RigaFlussoWeb> r = LeggiFlussoWeb(hub, id);
    return r ? ReportClienti(*r, ContestoHub()) : QString();
}

QString PaginaSdI(const std::shared_ptr<tg::Connessione> &hub, qint64 id)
{
    const std::optional<RigaFlussoSdI> r = LeggiFlussoSdI(hub, id);
    if (!r)
        return QString();
    // Read for each row found, whatever its type; ReportSdI() decides whether to show them.
    const QList<DettaglioFornitura> dettagli = LeggiDettagli(hub, r->id);
    // Only a type 1 row, a supply sent towards SDI, has its outcome file looked up. For the others
    // the empty path means no link.
    return ReportSdI(*r, dettagli, ContestoHub(), r->tipo == 1 ? FileEsito(r->nomeFileSDI) : QString());
}

} // namespace MonitoraggioFlussi
