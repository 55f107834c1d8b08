/*
 * Turns one detail row of the hub's flow journals into file paths and HTML pages, and readies
 * received files for opening. ApriFonte comes first: its Fonte fixes the connection and the
 * folders, live or archived, and the Leggi and Pagina functions join those folders to the names
 * stored in the row. Two lookups go to the live hub even for an archived month: the exchange
 * folder in PaginaVersoSdI and the channel register in PaginaDaSdI. The functions keep no state in
 * memory, but those that write into the temporary folder replace what an earlier call left under
 * the same name.
 */
#include "sdihub/DettagliFlussiHub.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/NomiFileSdi.h"
#include "sdihub/AcquisizioneClienti.h"
#include "sdihub/ArchivioDeleghe.h"
#include "sdihub/ArchivioMensileHub.h"
#include "sdihub/HubSdi.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tg = tqGestioneTabelle;

namespace DettagliFlussiHub {

namespace {

// Apply it once to each stored value, where the value enters the page: the row builders below join
// their arguments as they are, and a second pass would show "&amp;" as text.
QString html(const QString &testo)
{
    return testo.toHtmlEscaped();
}

// Reads the current row, so callers test Eof() first. A null value comes out as empty text, which
// is why the code below tests isEmpty() and never null.
QString testo(const tg::Recordset &rs, const QString &campo)
{
    return rs.Valore(campo).toString();
}

} // namespace

Fonte ApriFonte(const QString &cartellaMese)
{
    Fonte f;
    f.cartellaMese = cartellaMese;
    // The empty text is the only switch between live and archive; any other value is taken as a
    // month folder.
    if (cartellaMese.isEmpty()) {
        f.connessione = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub);
        f.cartellaDatabase = tg::Percorso(tg::PercorsoAzienda);
        f.pacchettiClienti = HubSdi::StoricoDatiDaClienti();
        f.fornitureVersoSdI = HubSdi::StoricoDatiVersoSdI();
        f.esiti = HubSdi::EsitiFlussi();
        f.fornitureDaSdI = HubSdi::StoricoDatiDaSdIZip();
        f.fileRicevuti = HubSdi::FileFOXml();
        f.fattureClienti = HubSdi::XMLDaClienti();
        f.fileClienti = HubSdi::StoricoDatiVersoClienti();
        return f;
    }
    // From here on names are appended straight to cartellaMese, so it must already end in "/". The
    // subfolders repeat the live layout, which lets the readers below work on either source
    // without knowing which one they have.
    f.prefisso = ArchivioMensileHub::PrefissoMese(cartellaMese);
    f.cartellaDatabase = cartellaMese;
    // The month's own connection: closing it never closes another window's.
    f.connessione =
        tg::Connessione::Apri(cartellaMese + QStringLiteral("GestioneSDI.db"), false, QStringLiteral("dbSDIMese"));
    f.pacchettiClienti = cartellaMese + QStringLiteral("StoricoDatiDaClienti/");
    f.fornitureVersoSdI = cartellaMese + QStringLiteral("StoricoDatiVersoSdI/");
    f.esiti = cartellaMese + QStringLiteral("EsitiFlussi/");
    f.fornitureDaSdI = cartellaMese + QStringLiteral("StoricoDatiDaSdI.zip/");
    f.fileRicevuti = cartellaMese + QStringLiteral("FileFOXml/");
    f.fattureClienti = cartellaMese + QStringLiteral("XMLDaClienti/");
    f.fileClienti = cartellaMese + QStringLiteral("StoricoDatiVersoClienti/");
    return f;
}

// Inserts the three cells as they are, so that callers can pass markup; stored values must go
// through html() first.
QString RigaTabellaHtml(const QString &a, const QString &b, const QString &c)
{
    return QStringLiteral("<TR><TD>") + a + QStringLiteral("</TD><TD>") + b + QStringLiteral("</TD><TD>") + c +
           QStringLiteral("</TD></TR>");
}

// The value is not escaped here. An empty one leaves "label = ", which PaginaDaSdI uses as a
// heading for the lines that follow.
QString VoceDettaglio(const QString &etichetta, const QString &valore)
{
    return QStringLiteral("<P>") + etichetta + QStringLiteral(" = ") + valore;
}

// Check trovata before using the paths: without a connection or a matching row it returns with
// every text empty, while a row found with an empty name gives the bare folder as its path.
FileVersoSdI LeggiVersoSdI(const Fonte &fonte, qint64 id)
{
    FileVersoSdI r;
    if (!fonte.connessione)
        return r;
    // The id is bound as a parameter. The join brings in the supply's name and outcome, which
    // belong to the whole flow and not to the single client file.
    tg::Recordset rs(
        fonte.connessione,
        QStringLiteral("SELECT DiarioFlussiGestioneSDIDettagli.*, NomeFileSDI, EsitoFlusso FROM "
                       "DiarioFlussiGestioneSDIDettagli LEFT JOIN DiarioFlussiGestioneSDI ON "
                       "DiarioFlussiGestioneSDI.ID=DiarioFlussiGestioneSDIDettagli.IDDiarioFlussiGestioneSDI "
                       "WHERE TipoFlussoSDI=1 AND DiarioFlussiGestioneSDIDettagli.ID=?"),
        {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return r;
    r.trovata = true;
    r.nomeCliente = testo(rs, QStringLiteral("NomeFileCliente"));
    r.nomeFornitura = testo(rs, QStringLiteral("NomeFileSDI"));
    r.identificativo = testo(rs, QStringLiteral("IdentificativoFiscaleCliente"));
    r.esitoFlusso = testo(rs, QStringLiteral("EsitoFlusso"));
    // The outcome file's name is not read from the row but derived from the supply's name, so it
    // is filled in even while no outcome has arrived; esitoFlusso is what tells whether there is
    // one.
    r.nomeEsito = AcquisizioneClienti::NomeEsito(r.nomeFornitura);
    r.cliente = fonte.pacchettiClienti + r.nomeCliente;
    r.fornitura = fonte.fornitureVersoSdI + r.nomeFornitura;
    r.esito = fonte.esiti + r.nomeEsito;
    return r;
}

QString PaginaVersoSdI(const Fonte &fonte, qint64 id)
{
    const FileVersoSdI f = LeggiVersoSdI(fonte, id);
    QString t = QStringLiteral("<TABLE>");
    t += RigaTabellaHtml(QStringLiteral("Descrizione"), QStringLiteral("Nome File"),
                         QStringLiteral("Cartella di memorizzazione"));
    t += RigaTabellaHtml(QStringLiteral("File compresso ricevuto dal cliente"), html(f.nomeCliente),
                         html(fonte.pacchettiClienti));
    t += RigaTabellaHtml(QStringLiteral("Identificativo Fiscale"), html(f.identificativo), QString());
    t += RigaTabellaHtml(QStringLiteral("File inviato allo SDI"), html(f.nomeFornitura), html(fonte.fornitureVersoSdI));
    // Still in the production exchange folder: SdI has not taken it yet.
    const QString scambio = HubSdi::DatiVersoSdI();
    // The order of the tests matters: a supply still lying in the exchange folder shows as waiting
    // for collection even if the row has an outcome. The check on scambio keeps an unset folder
    // from turning the name into a path relative to the current directory.
    if (!scambio.isEmpty() && !f.nomeFornitura.isEmpty() && QFileInfo(scambio + f.nomeFornitura).isFile())
        t += RigaTabellaHtml(QStringLiteral("In attesa di prelievo da parte dello SdI"), QString(), QString());
    else if (!f.esitoFlusso.isEmpty())
        t += RigaTabellaHtml(QStringLiteral("File di Esito (") + html(f.esitoFlusso) + QLatin1Char(')'),
                             html(f.nomeEsito), html(fonte.esiti));
    else
        t += RigaTabellaHtml(QStringLiteral("In attesa di Esito da parte dello SdI"), QString(), QString());
    t += QStringLiteral("</TABLE>");
    return t;
}

// Same contract as LeggiVersoSdI, for the opposite direction: trovata tells whether the paths mean
// anything.
FileDaSdI LeggiDaSdI(const Fonte &fonte, qint64 id)
{
    FileDaSdI r;
    if (!fonte.connessione)
        return r;
    tg::Recordset rs(
        fonte.connessione,
        QStringLiteral("SELECT DiarioFlussiGestioneSDIDettagli.*, NomeFileSDI FROM "
                       "DiarioFlussiGestioneSDIDettagli LEFT JOIN DiarioFlussiGestioneSDI ON "
                       "DiarioFlussiGestioneSDI.ID=DiarioFlussiGestioneSDIDettagli.IDDiarioFlussiGestioneSDI "
                       "WHERE TipoFlussoSDI=2 AND DiarioFlussiGestioneSDIDettagli.ID=?"),
        {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return r;
    r.trovata = true;
    const QString originale = testo(rs, QStringLiteral("NomeFileOriginaleSDI"));
    const QString sigla = testo(rs, QStringLiteral("SiglaNotifica"));
    r.nomeCliente = testo(rs, QStringLiteral("NomeFileCliente"));
    r.fornitura = fonte.fornitureDaSdI + testo(rs, QStringLiteral("NomeFileSDI"));
    // The copy of an issued invoice: the invoice the client sent through the hub.
    const bool copia = !NomiFileSdi::VerificaNomeNotifica(originale).isEmpty() && !sigla.isEmpty();
    // VerificaNomeNotifica gives an empty text for a notification's name. A name that is not a
    // notification's, in a row that still carries a sigla, is therefore a client's own invoice and
    // is looked for in fattureClienti; notifications, and invoices without a sigla, are in
    // fileRicevuti.
    r.ricevuto = (copia ? fonte.fattureClienti : fonte.fileRicevuti) + originale;
    r.cliente = fonte.fileClienti + r.nomeCliente;
    return r;
}

QString PaginaDaSdI(const Fonte &fonte, qint64 id, const QDate &oggi)
{
    tg::Recordset rs(
        fonte.connessione,
        QStringLiteral("SELECT DiarioFlussiGestioneSDIDettagli.*, NomeFileSDI, TrattatoVersoCliente FROM "
                       "DiarioFlussiGestioneSDIDettagli LEFT JOIN DiarioFlussiGestioneSDI ON "
                       "DiarioFlussiGestioneSDIDettagli.IDDiarioFlussiGestioneSDI=DiarioFlussiGestioneSDI.ID "
                       "WHERE DiarioFlussiGestioneSDIDettagli.ID=?"),
        {id}, tg::adOpenStatic, tg::adLockReadOnly);
    QString t = QStringLiteral("<h3>Tabella DiarioFlussiGestioneSDIDettagli - ID_Record: ") + QString::number(id);
    // With no such row the page is just the heading with the ID.
    if (rs.Eof())
        return t;
    const QString originale = testo(rs, QStringLiteral("NomeFileOriginaleSDI"));
    const QString sigla = testo(rs, QStringLiteral("SiglaNotifica"));
    t +=
        VoceDettaglio(QStringLiteral("Nome File Originale (Fattura o Notifica)"), html(fonte.fileRicevuti + originale));
    if (!sigla.isEmpty())
        t += VoceDettaglio(QStringLiteral("Sigla Notifica"), html(sigla));
    t += VoceDettaglio(QStringLiteral("Flusso contenitore"), QString());
    t += VoceDettaglio(QStringLiteral("Nome File SDI"),
                       html(fonte.fornitureDaSdI + testo(rs, QStringLiteral("NomeFileSDI"))));
    // Null counts as not handled, the same as 0.
    const QVariant trattato = rs.Valore(QStringLiteral("TrattatoVersoCliente"));
    t += VoceDettaglio(QStringLiteral("Trattato verso cliente"),
                       !trattato.isNull() && trattato.toInt() != 0 ? QStringLiteral("Sì") : QStringLiteral("No"));
    t += QStringLiteral("<P><H1> ") + html(originale) + QStringLiteral("</H1>");
    t += VoceDettaglio(QStringLiteral("Nome File compresso inviato al cliente"),
                       html(fonte.fileClienti + testo(rs, QStringLiteral("NomeFileCliente"))));
    // The channels, always from the live register.
    const bool notifica = NomiFileSdi::VerificaNomeNotifica(originale).isEmpty();
    const QList<CanaleCliente> canali =
        ArchivioDeleghe().CanaliDaSdI(testo(rs, QStringLiteral("IdentificativoFiscaleCliente")), oggi);
    // Invoices go to channels with destinatario 1, and if the row has a sigla only to the one
    // program named here. Notifications go to destinatario 2, and only for two named programs. So
    // an invoice without a sigla lists every channel with destinatario 1, whatever its program.
    for (const CanaleCliente &c : canali) {
        bool mostra = false;
        if (!notifica)
            mostra = c.destinatario == 1 && (sigla.isEmpty() || c.siglaProgramma == QLatin1String("Norvel"));
        else
            mostra = c.destinatario == 2 &&
                     (c.siglaProgramma == QLatin1String("Quintar") || c.siglaProgramma == QLatin1String("Velmorasti"));
        if (mostra)
            t += VoceDettaglio(QStringLiteral("Inviato via ftp a ") + html(c.siglaProgramma),
                               QStringLiteral(".../mdb-database/DatiVersoClienti/") + html(c.pathCartella));
    }
    return t;
}

QString ScriviPagina(const QString &nome, const QString &testo)
{
    const QString percorso = tqVersioni::CartellaTemp() + nome;
    // The old page goes first because QSaveFile touches the target only at commit(): if the write
    // fails, no file is left, rather than the page of a row shown earlier.
    QFile::remove(percorso);
    QSaveFile f(percorso);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(testo.toUtf8());
        (void)f.commit();
    }
    return percorso;
}

// Rewrites the file in place, so give it a working copy and not a file of the archive;
// PreparaFileRicevuto passes the one it made in the temporary folder.
QString PreparaXmlDaAprire(const QString &percorso)
{
    QString xml = LetturaDocumento::LeggiDocumentoXml(percorso, true);
    const int inizio = xml.indexOf(QLatin1String("<?xml-stylesheet"));
    if (inizio >= 0) {
        const int fine = xml.indexOf(QLatin1String("?>"), inizio);
        // The + 2 takes in the closing "?>". With the instruction starting at 40 and "?>" at 90,
        // 52 characters go, from 40 to 91. If "?>" is missing, everything from the instruction
        // onwards is removed.
        xml.remove(inizio, fine < 0 ? xml.size() - inizio : fine + 2 - inizio);
    }
    // Opened only now, because Truncate empties the very file the text was read from above.
    QFile f(percorso);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write((xml + QStringLiteral("\r\n")).toUtf8());
    return percorso;
}

QString PreparaFileRicevuto(const QString &ricevuto)
{
    const QFileInfo info(ricevuto);
    // isFile() follows links, so a symbolic link to a file needs its own test; it is treated like
    // a missing file.
    if (!info.isFile() || info.isSymLink())
        return {};
    const QString temp = tqVersioni::CartellaTemp();
    const QString xml = temp + QStringLiteral("TempFeDaSdI.xml");
    const QString p7m = temp + QStringLiteral("TempFeDaSdI.xml.p7m");
    // Both names are cleared whichever is needed next: QFile::copy refuses to overwrite an
    // existing file, and a leftover XML could be mistaken for the new document.
    QFile::remove(p7m);
    QFile::remove(xml);
    QString preso;
    // The suffix decides the path, in either case of letters: ".P7M" is extracted too, anything
    // else is copied as plain XML.
    if (ricevuto.endsWith(QLatin1String(".p7m"), Qt::CaseInsensitive)) {
        if (!QFile::copy(ricevuto, p7m))
            throw Errore(0, QStringLiteral("Impossibile copiare il file ") + ricevuto);
        // Getting back the path it was given means nothing was extracted; going on would make
        // PreparaXmlDaAprire write over the signed copy.
        preso = LetturaDocumento::EstraiP7m(p7m);
        if (preso == p7m)
            throw Errore(0, QStringLiteral("Impossibile estrarre il documento dal file firmato ") + ricevuto);
    } else {
        if (!QFile::copy(ricevuto, xml))
            throw Errore(0, QStringLiteral("Impossibile copiare il file ") + ricevuto);
        preso = xml;
    }
    return PreparaXmlDaAprire(preso);
}

// cartella and nome are joined without a separator, so cartella must end in "/": "/a/" and "b.zip"
// show as "/a/b.zip".
QString TestoCopiaEseguita(const QString &origine, const QString &cartella, const QString &nome)
{
    return QStringLiteral("Operazione eseguita con successo!\r\n\r\nIl file ") + origine +
           QStringLiteral("\r\n è stato copiato in \r\n") + cartella + nome;
}

} // namespace DettagliFlussiHub
