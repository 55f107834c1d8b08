#include "sdihub/AcquisizioneSdI.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqSistema.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/NomiFileSdi.h"
#include "einvoice/mCifraFirma.h"
#include "sdi/FlussiRicevutiFE.h"
#include "sdi/NotificheSdi.h"
#include "sdihub/AcquisizioneClienti.h"
#include "sdihub/ArchivioDeleghe.h"
#include "sdihub/CartelleScambio.h"
#include "sdihub/HubSdi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace tg = tqGestioneTabelle;

namespace AcquisizioneSdI {

namespace {

const QString Origine = QStringLiteral("AcquisizioneSdI");

[[noreturn]] void fallito(const QString &file, const QString &cosa, const QString &causa = QString())
{
    throw Errore(CodiciErrore::ErroreDatabase,
                 QStringLiteral("File %1: %2 non riuscita.").arg(file, cosa) +
                     (causa.trimmed().isEmpty() ? QString() : QStringLiteral("\r\n") + causa.trimmed()),
                 Origine);
}

// A plain file (no link, no folder) at that path.
bool fileRegolare(const QString &percorso)
{
    const QFileInfo f(percorso);
    return !percorso.isEmpty() && f.isFile() && !f.isSymLink();
}

// A name that stays in its folder: no separator, no "..".
bool nomeSemplice(const QString &nome)
{
    return !nome.isEmpty() && !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) &&
           nome != QLatin1String(".") && nome != QLatin1String("..");
}

// Copies the file into the folder under nome, replacing a file of that name.
void copia(const QString &origine, const QString &cartella, const QString &nome)
{
    const QString destinazione = cartella + nome;
    if (cartella.isEmpty())
        fallito(nome, QStringLiteral("la copia"), QStringLiteral("La cartella di destinazione non è impostata."));
    QFile::remove(destinazione);
    if (!QFile::copy(origine, destinazione))
        fallito(nome, QStringLiteral("la copia"), QStringLiteral("Copia in %1 fallita.").arg(cartella));
}

// The files of a folder whose names end with the extension (any case), in name order.
QStringList fileConEstensione(const QString &cartella, const QString &estensione)
{
    QStringList nomi;
    const QStringList tutti = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &n : tutti)
        if (n.endsWith(estensione, Qt::CaseInsensitive))
            nomi << n;
    return nomi;
}

QString nomeFornituraDa(const QString &ricevuto)
{
    if (ricevuto.endsWith(QLatin1String(".p7m.enc"), Qt::CaseInsensitive))
        return ricevuto.chopped(8);
    return ricevuto.chopped(4);
}

QString causa(const mCifraFirma::Esito &e)
{
    return e.errore.trimmed().isEmpty() ? QStringLiteral("openssl è terminato con codice %1").arg(e.codiceUscita)
                                        : e.errore.trimmed();
}

// How the supply's name stands in the journal, read before its files are touched.
Arrivo arrivoDa(const std::shared_ptr<tg::Connessione> &hub, const QString &fornitura)
{
    QVariant trattata;
    try {
        // Repeat rows are no deliveries of their own: the earlier rows are those that route.
        trattata = hub->Valore(QStringLiteral("SELECT min(ifnull(TrattatoVersoCliente, 0)) FROM "
                                              "DiarioFlussiGestioneSDI WHERE TipoFlussoSDI = 2 AND NomeFileSDI = ? "
                                              "AND ifnull(EsitoFlusso, '') <> ?"),
                               {fornitura, EsitoFornituraRipetuta});
    } catch (const Errore &e) {
        fallito(fornitura, QStringLiteral("la lettura del diario"), e.Descrizione());
    }
    const QString contenuto = HubSdi::TempDatiDaSdI() + fornitura;
    return ArrivoFornitura(trattata.isNull() ? std::nullopt : std::optional<bool>(trattata.toLongLong() != 0),
                           nomeSemplice(fornitura) && fileRegolare(contenuto));
}

void registraArrivo(const std::shared_ptr<tg::Connessione> &hub, const QString &nome, const QString &fornitura,
                    Arrivo arrivo, const QDateTime &adesso)
{
    const bool ripetuta = arrivo != Arrivo::Nuova;
    try {
        hub->Esegui(QStringLiteral("INSERT INTO DiarioFlussiGestioneSDI (DataOraSDI, TipoFlussoSDI, NomeFileSDI, "
                                   "TrattatoVersoCliente, EsitoFlusso) VALUES (?, 2, ?, ?, ?)"),
                    {adesso, fornitura, ripetuta, ripetuta ? QVariant(EsitoFornituraRipetuta) : QVariant()});
    } catch (const Errore &e) {
        fallito(nome, QStringLiteral("la registrazione nel diario"), e.Descrizione());
    }
}

// ---- Marks of a fetch under way ----
//
// A supply's mark is written, and put on disk, before its journal row, and
// removed once the supply has left SdI's folder. So a supply of SdI's folder
// with its mark and a row of its name newer than the mark is one that a
// stopped fetch journalled but did not take away; without its mark a supply
// journalled before is a repeat of SdI's, even when it holds the same bytes.

// Where the marks of the supplies of that source folder lie ("" while the root is not set).
QString cartellaSegni(const QString &sorgente)
{
    const QString radice = CartellaPrelievoInCorso();
    return radice.isEmpty() ? QString() : radice + QDir(sorgente).dirName() + QLatin1Char('/');
}

// What tells one file of SdI's folder from another of the same name: its
// size, modification time and SHA-256 ("" when it cannot be read).
QByteArray impronta(const QString &percorso)
{
    if (!fileRegolare(percorso))
        return QByteArray();
    const QFileInfo info(percorso);
    QFile f(percorso);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return QByteArray();
    return QByteArray::number(info.size()) + ' ' + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ' +
           h.result().toHex();
}

// The mark of the file nome of SdI's folder, written whole and on disk: the
// journal's last ID before the supply's row, then the file's print.
void segna(const std::shared_ptr<tg::Connessione> &hub, const QString &sorgente, const QString &nome)
{
    const QString cartella = cartellaSegni(sorgente);
    if (cartella.isEmpty())
        fallito(nome, QStringLiteral("la scrittura del segno di prelievo"),
                QStringLiteral("La cartella TempDatiDaSdI non è impostata."));
    qint64 ultimo = 0;
    try {
        ultimo = hub->Valore(QStringLiteral("SELECT ifnull(max(ID), 0) FROM DiarioFlussiGestioneSDI")).toLongLong();
    } catch (const Errore &e) {
        fallito(nome, QStringLiteral("la lettura del diario"), e.Descrizione());
    }
    const QByteArray stampa = impronta(sorgente + nome);
    if (stampa.isEmpty())
        fallito(nome, QStringLiteral("la lettura dalla cartella di SDI"));
    const QString scrittura = QStringLiteral("la scrittura del segno di prelievo");
    if (!FileCondivisi::CreaCartellaCondivisa(cartella))
        fallito(nome, scrittura, QStringLiteral("Impossibile creare la cartella %1.").arg(cartella));
    QString motivo;
    if (!FileCondivisi::Scrivi(cartella + nome, QByteArray::number(ultimo) + '\n' + stampa + '\n',
                               FileCondivisi::ModoFile, &motivo))
        fallito(nome, scrittura, motivo);
    // The mark's name too must be on disk before the row.
    if (!FileCondivisi::Sincronizza(cartella))
        fallito(nome, scrittura, QStringLiteral("Impossibile salvare su disco la cartella %1.").arg(cartella));
    HubSdi::Passo(QStringLiteral("segnata"));
}

// True when the file nome of SdI's folder is the one its mark was written
// for and a row of the supply was journalled after the mark: a fetch stopped
// between its journal row and taking it away.
bool giaRegistrata(const std::shared_ptr<tg::Connessione> &hub, const QString &sorgente, const QString &nome,
                   const QString &fornitura)
{
    const QString cartella = cartellaSegni(sorgente);
    QByteArray segno;
    if (cartella.isEmpty() || !FileCondivisi::Leggi(cartella + nome, FileCondivisi::LimiteTestoBreve, segno))
        return false;
    const QList<QByteArray> righe = segno.split('\n');
    bool numero = false;
    const qint64 ultimo = righe.value(0).toLongLong(&numero);
    if (!numero || righe.size() != 3 || righe.at(1).isEmpty() || righe.at(1) != impronta(sorgente + nome))
        return false;
    try {
        return hub->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiGestioneSDI WHERE TipoFlussoSDI = 2 "
                                          "AND NomeFileSDI = ? AND ID > ?"),
                           {fornitura, ultimo})
                   .toLongLong() > 0;
    } catch (const Errore &e) {
        fallito(nome, QStringLiteral("la lettura del diario"), e.Descrizione());
    }
}

void togliSegno(const QString &sorgente, const QString &nome)
{
    const QString cartella = cartellaSegni(sorgente);
    if (!cartella.isEmpty())
        QFile::remove(cartella + nome);
}

// The marks whose file has left SdI's folder (a fetch stopped after taking it
// away) and what a mark's writing stopped half way left (hidden names). Only
// while SdI's folder and the working share still bear the hub's marks: one
// that went during the fetch (a share dropped) would make every supply look
// gone, and its mark is left for the next fetch.
void togliSegniOrfani(const std::shared_ptr<tg::Connessione> &hub, const QList<CartelleScambio::Ruolo> &cartelle,
                      const QString &sorgente)
{
    const QString cartella = cartellaSegni(sorgente);
    if (cartella.isEmpty())
        return;
    for (const CartelleScambio::Ruolo r : cartelle)
        if (CartelleScambio::Verifica(hub, r) != CartelleScambio::Stato::Riconosciuta)
            return;
    for (const QString &n : QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (n.startsWith(QLatin1Char('.')) || !QFileInfo::exists(sorgente + n))
            QFile::remove(cartella + n);
}

// Decrypts and verifies the working copy; a supply's verified content also
// goes to StoricoDatiDaSdI.zip. A failure is reported and leaves no content.
void decifra(const QString &nome, const QString &fornitura, bool fo, EsitoPrelievo &esito)
{
    const QString temp = HubSdi::TempDatiDaSdI();
    const mCifraFirma::Esito decifrato = mCifraFirma::DecifraFile(nome, temp, true);
    if (!decifrato.riuscito) {
        esito.problemi << QStringLiteral("File %1: decifratura non riuscita: %2").arg(nome, causa(decifrato));
        return;
    }
    const mCifraFirma::Esito verificato = mCifraFirma::VerificaFile(nome, temp, true);
    if (!verificato.riuscito) {
        // Its output is gone: nothing of it reaches a client.
        QFile::remove(temp + fornitura);
        esito.problemi << QStringLiteral("File %1: verifica della firma non riuscita: %2").arg(nome, causa(verificato));
        return;
    }
    if (fo)
        copia(temp + fornitura, HubSdi::StoricoDatiDaSdIZip(), fornitura);
}

void togliDaSdI(const QString &sorgente, const QString &nome)
{
    if (!QFile::remove(sorgente + nome))
        fallito(nome, QStringLiteral("l'eliminazione dalla cartella di SDI"));
    HubSdi::Passo(QStringLiteral("tolta dalla cartella di SDI"));
}

// One supply: copied into the working folders, decrypted and verified,
// marked, journalled, and only then taken out of SdI's folder. A fetch
// stopped before the journal row leaves the file in SdI's folder for the next
// fetch; one stopped after it leaves the file that was journalled, with its
// mark, which the next fetch only takes away.
void prelevaFornitura(const std::shared_ptr<tg::Connessione> &hub, const QString &sorgente, const QString &nome,
                      const QDateTime &adesso, EsitoPrelievo &esito)
{
    const QString temp = HubSdi::TempDatiDaSdI();
    const bool fo = nome.startsWith(QLatin1String("FO"));
    const QString fornitura = nomeFornituraDa(nome);
    if (fo && giaRegistrata(hub, sorgente, nome, fornitura)) {
        togliDaSdI(sorgente, nome);
        togliSegno(sorgente, nome);
        return;
    }
    const Arrivo arrivo = fo ? arrivoDa(hub, fornitura) : Arrivo::Nuova;
    copia(sorgente + nome, HubSdi::StoricoDatiDaSdI(), nome);
    // A repeat leaves the working folder alone: what waits there for routing is the earlier delivery's.
    if (arrivo != Arrivo::Ripetuta) {
        copia(sorgente + nome, temp, nome);
        HubSdi::Passo(QStringLiteral("copiata"));
        decifra(nome, fornitura, fo, esito);
    }
    HubSdi::Passo(QStringLiteral("decifrata"));
    if (!fo) {
        togliDaSdI(sorgente, nome);
        return;
    }
    // Journalled also when its decryption failed: it stays untreated and listed.
    segna(hub, sorgente, nome);
    registraArrivo(hub, nome, fornitura, arrivo, adesso);
    HubSdi::Passo(QStringLiteral("registrata"));
    togliDaSdI(sorgente, nome);
    togliSegno(sorgente, nome);
    switch (arrivo) {
    case Arrivo::Nuova:
        esito.forniture << fornitura;
        if (!FornituraDelNodo(fornitura, HubSdi::NodoIntermediario()))
            esito.problemi << QStringLiteral("File %1: fornitura non intestata al nodo %2, non sarà smistata.")
                                  .arg(nome, HubSdi::NodoIntermediario());
        break;
    case Arrivo::Ripetuta:
        esito.ripetute << fornitura;
        esito.problemi << QStringLiteral("File %1: fornitura già acquisita, registrata come ripetuta; non sarà "
                                         "smistata di nuovo ai clienti.")
                              .arg(nome);
        break;
    case Arrivo::RipetutaSenzaContenuto:
        esito.ripetute << fornitura;
        esito.problemi << QStringLiteral("File %1: fornitura già acquisita ma non ancora leggibile, registrata "
                                         "come ripetuta; il suo contenuto sarà smistato una volta sola.")
                              .arg(nome);
        break;
    }
}

void prelevaEsito(const QString &sorgente, const QString &nome, EsitoPrelievo &esito)
{
    const QString temp = HubSdi::TempDatiDaSdI();
    copia(sorgente + nome, HubSdi::StoricoDatiDaSdI(), nome);
    // Only the lower-case extension is replaced.
    const QString lavoro = nome.endsWith(QLatin1String(".xml.run")) ? nome.chopped(4) : nome;
    copia(sorgente + nome, temp, lavoro);
    HubSdi::Passo(QStringLiteral("esito copiato"));
    // Every copy made before the file leaves SdI's folder: a fetch stopped
    // half way leaves it there, and the next one makes them again.
    if (nome.startsWith(QLatin1String("ER"))) {
        copia(temp + lavoro, HubSdi::DatiDaSdIER(), nome);
        QFile::remove(temp + lavoro);
    }
    togliDaSdI(sorgente, nome);
    esito.esiti << nome;
}

} // namespace

// ---- The fetch ------------------------------------------------------------------------------------

QString CartellaSorgente(bool prova)
{
    return prova ? HubSdi::DatiDaSdITest() : HubSdi::DatiDaSdI();
}

Arrivo ArrivoFornitura(std::optional<bool> precedenteTrattata, bool contenutoPresente)
{
    if (!precedenteTrattata)
        return Arrivo::Nuova;
    return *precedenteTrattata || contenutoPresente ? Arrivo::Ripetuta : Arrivo::RipetutaSenzaContenuto;
}

QString CartellaPrelievoInCorso()
{
    const QString temp = HubSdi::TempDatiDaSdI();
    return temp.isEmpty() ? QString() : temp + QStringLiteral(".PrelievoInCorso/");
}

bool SorgenteRaggiungibile(const QString &cartella)
{
    const QFileInfo f(cartella);
    return !cartella.isEmpty() && f.isDir() && f.isReadable();
}

EsitoPrelievo Preleva(const std::shared_ptr<tg::Connessione> &hub, const QString &sorgente, const QDateTime &adesso)
{
    EsitoPrelievo esito;
    // SdI's folder must be known for SdI's, and the working share, where the
    // marks of fetches under way lie, for the hub's: over a folder that is not
    // (an empty mount point, a copy) the fetch changes nothing, those marks
    // included. One never used is marked at its first fetch, when it holds
    // something to fetch.
    const QList<CartelleScambio::Ruolo> cartelle{sorgente == CartellaSorgente(true) ? CartelleScambio::Ruolo::DaSdITest
                                                                                    : CartelleScambio::Ruolo::DaSdI,
                                                 CartelleScambio::Ruolo::Lavoro};
    for (const CartelleScambio::Ruolo r : cartelle)
        CartelleScambio::Richiedi(hub, r);
    const bool daPrelevare = !fileConEstensione(sorgente, QStringLiteral(".enc")).isEmpty() ||
                             !fileConEstensione(sorgente, QStringLiteral(".xml.run")).isEmpty();
    for (const CartelleScambio::Ruolo r : cartelle) {
        if (CartelleScambio::Verifica(hub, r) != CartelleScambio::Stato::Nuova)
            continue;
        if (!daPrelevare)
            return esito;
        CartelleScambio::Segna(hub, r);
    }
    const HubSdi::CertificatiHub certificati;
    for (const QString &nome : fileConEstensione(sorgente, QStringLiteral(".enc"))) {
        if (!fileRegolare(sorgente + nome)) {
            esito.problemi << QStringLiteral("File %1: non è un file regolare, lasciato nella cartella.").arg(nome);
            continue;
        }
        prelevaFornitura(hub, sorgente, nome, adesso, esito);
    }
    togliSegniOrfani(hub, cartelle, sorgente);
    for (const QString &nome : fileConEstensione(sorgente, QStringLiteral(".xml.run"))) {
        if (!fileRegolare(sorgente + nome)) {
            esito.problemi << QStringLiteral("File %1: non è un file regolare, lasciato nella cartella.").arg(nome);
            continue;
        }
        prelevaEsito(sorgente, nome, esito);
    }
    return esito;
}

QString Riepilogo(const std::shared_ptr<tg::Connessione> &hub)
{
    const QString fineRiga = QStringLiteral("<BR>\r\n");
    tg::Recordset rs(hub,
                     QStringLiteral("SELECT NomeFileSDI FROM DiarioFlussiGestioneSDI WHERE TipoFlussoSDI = 2 "
                                    "AND NOT ifnull(TrattatoVersoCliente, 0) ORDER BY ID"),
                     {}, tg::adOpenStatic, tg::adLockReadOnly);
    QString testo = rs.Eof() ? QStringLiteral("Nessun File FO da elaborare!") : QStringLiteral("File FO da elaborare:");
    testo += fineRiga;
    for (; !rs.Eof(); rs.MoveNext())
        testo += rs[QStringLiteral("NomeFileSDI")].Testo().toHtmlEscaped() + fineRiga;
    static const QRegularExpression esiti(QStringLiteral("^E.\\..*\\.xml$"), QRegularExpression::CaseInsensitiveOption);
    QStringList nomi;
    const QString temp = HubSdi::TempDatiDaSdI();
    if (!temp.isEmpty())
        for (const QString &n : QDir(temp).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            if (esiti.match(n).hasMatch())
                nomi << n;
    if (nomi.isEmpty()) {
        testo += QStringLiteral("Nessun File Esiti EO o ER da elaborare!") + fineRiga;
    } else {
        testo += QStringLiteral("File EO-ER (Esiti) da elaborare:") + fineRiga;
        for (const QString &n : std::as_const(nomi))
            testo += n.toHtmlEscaped() + fineRiga;
    }
    return testo;
}

// ---- The decision ------------------------------------------------------------------------------------

bool IdentificativoValido(const QString &identificativo)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Z0-9]{1,28}$"));
    return forma.match(identificativo).hasMatch();
}

QString IdentificativoClienteFattura(const QString &xml, const std::function<QString(const QString &)> &idDaPartitaIva)
{
    if (xml.isEmpty())
        return QString();
    const QString committente = LetturaXml::BloccoXml(xml, QStringLiteral("CessionarioCommittente"), 1);
    const QString partitaIva = LetturaXml::LeggiTagXml(committente, QStringLiteral("IdCodice")).trimmed();
    QString codiceFiscale = LetturaXml::LeggiTagXml(committente, QStringLiteral("CodiceFiscale")).trimmed();
    if (!partitaIva.isEmpty() && idDaPartitaIva) {
        const QString registro = idDaPartitaIva(partitaIva);
        if (!registro.isNull())
            codiceFiscale = registro.trimmed();
    }
    return codiceFiscale.isEmpty() ? partitaIva : codiceFiscale;
}

Decisione Decidi(const QString &nome, const std::function<QString()> &testoFattura,
                 const std::function<bool(const QString &)> &fatturaInXMLDaClienti,
                 const std::function<QString(const QString &)> &idDaPartitaIva)
{
    Decisione d;
    if (NomiFileSdi::VerificaNomeNotifica(nome).isEmpty()) {
        const qsizetype u = nome.indexOf(QLatin1Char('_'));
        d.identificativo = u > 2 ? nome.mid(2, u - 2) : QString();
        if (!IdentificativoValido(d.identificativo))
            d.identificativo.clear();
        d.tipo = mFatturaElettronica::TipoNotifica(nome, false);
        if (!d.identificativo.isEmpty() && (d.tipo == QLatin1String("RC") || d.tipo == QLatin1String("MC"))) {
            const QString fattura = mFatturaElettronica::FileFatturaNotifica(nome);
            if (fatturaInXMLDaClienti && fatturaInXMLDaClienti(fattura)) {
                d.mittente = d.identificativo;
                d.fatturaEmessa = fattura;
            }
        }
    }
    if (d.identificativo.isEmpty() && testoFattura) {
        d.identificativo = IdentificativoClienteFattura(testoFattura(), idDaPartitaIva);
        if (!IdentificativoValido(d.identificativo))
            d.identificativo.clear();
    }
    if (d.identificativo.isEmpty()) {
        d.mittente.clear();
        d.fatturaEmessa.clear();
        d.azione = nome.startsWith(QLatin1String("FO")) ? Azione::SoloFileFO : Azione::FEDaInviare;
        return d;
    }
    d.azione = d.tipo == QLatin1String("MT") ? Azione::SoloFileFO : Azione::ZipCliente;
    return d;
}

// ---- Names ------------------------------------------------------------------------------------------

bool FornituraDelNodo(const QString &nomeFornitura, const QString &nodo)
{
    return HubSdi::NodoValido(nodo) && nomeFornitura.startsWith(QStringLiteral("FO.") + nodo + QLatin1Char('.')) &&
           nomeSemplice(nomeFornitura);
}

QString NomeZipCliente(const QString &nomeFornitura, const QString &nodo, const QString &identificativo, int numero,
                       const QString &nomeFile)
{
    QString nome = identificativo + QLatin1Char('.') + QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')) +
                   nomeFornitura.mid(3 + nodo.size());
    if (nomeFile.endsWith(QLatin1String(".p7m"), Qt::CaseInsensitive))
        nome.replace(QLatin1String(".zip"), QLatin1String("__.zip"));
    return nome;
}

QString NomeZipCopia(const QString &mittente, const QString &nomeFattura)
{
    return (mittente + QLatin1Char('.') + nomeFattura.right(9))
        .toUpper()
        .replace(QLatin1String(".XML"), QLatin1String(".ZIP"));
}

// ---- The routing run ------------------------------------------------------------------------------------

void RegistraFileVersoCliente(tg::Connessione &hub, const QDateTime &adesso, const QString &nomeZip,
                              const QString &nomeFornitura, const QString &identificativo, bool notifica, bool copia)
{
    hub.Esegui(QStringLiteral("INSERT INTO DiarioFlussiWeb (DataOraWeb, TipoFlussoCliente, NomeFileClienteWeb, "
                              "FENomeFileClienteWeb, FEVersoCliente, NomeFileSDIWeb, IdentificativoFiscaleClienteWeb, "
                              "TrattatoVersoSDI, InviatoACliente, Notifica, FEInviatoCliente) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0)"),
               {adesso, copia ? 2 : 1, nomeZip, copia ? nomeZip : QStringLiteral(""), copia, nomeFornitura,
                identificativo, copia ? false : notifica});
}

namespace {

// One zip prepared for a client, with what its rows say.
struct Preparato
{
    QString zip;
    QString originale;
    QString identificativo;
    QString sigla;
    QString identificativoSdi;
    bool notifica = false;
    bool copia = false;
};

// A zip holding the one file, made new.
void scriviZip(const QString &zip, const QString &file)
{
    QFile::remove(zip);
    try {
        tqSistema::ComprimiFile(zip, file);
    } catch (const Errore &e) {
        QFile::remove(zip);
        fallito(QFileInfo(zip).fileName(), QStringLiteral("la compressione"), e.Descrizione());
    }
}

void svuota(const QString &cartella)
{
    QDir d(cartella);
    for (const QFileInfo &f : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (f.isDir() && !f.isSymLink())
            QDir(f.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(f.absoluteFilePath());
    }
}

QString identificativoSdi(const QString &percorso)
{
    try {
        return LetturaXml::LeggiTagXml(LetturaDocumento::LeggiDocumentoXml(percorso, true),
                                       QStringLiteral("IdentificativoSdI"));
    } catch (const Errore &) {
        return QString();
    }
}

// The working folders of the routing, read from the settings once per supply
// rather than once per file.
struct CartelleInstradamento
{
    QString lavoro = HubSdi::CartellaFESDI();
    QString fileFOXml = HubSdi::FileFOXml();
    QString feDaInviare = HubSdi::FEDaInviare();
    QString xmlDaClienti = HubSdi::XMLDaClienti();
    QString tempVersoClienti = HubSdi::TempDatiVersoClienti();
    QString storicoVersoClienti = HubSdi::StoricoDatiVersoClienti();
};

void preparaZip(const CartelleInstradamento &cartelle, const QString &zip, const QString &file, Preparato p,
                QList<Preparato> &preparati)
{
    scriviZip(cartelle.tempVersoClienti + zip, file);
    copia(cartelle.tempVersoClienti + zip, cartelle.storicoVersoClienti, zip);
    HubSdi::Passo(QStringLiteral("zip preparato"));
    p.zip = zip;
    preparati << p;
}

// Unpacks the supply into the emptied work folder; the reason when it
// cannot be unpacked whole ("" when done).
QString estraiFornitura(const QString &fornitura)
{
    const QString lavoro = HubSdi::CartellaFESDI();
    svuota(lavoro);
    try {
        tqSistema::LimitiZip limiti;
        limiti.voci = 100000;
        limiti.byte = 4LL * 1024 * 1024 * 1024;
        // SdI's files are at most 5 MB: one past this is no file of SdI's.
        limiti.byteVoce = LimiteFileFornitura;
        // A name met twice would leave one file in place of two.
        limiti.nomiUnici = true;
        limiti.suDisco = false;
        tqSistema::EstraiZip(lavoro, HubSdi::TempDatiDaSdI() + fornitura, QString(), limiti);
    } catch (const Errore &e) {
        svuota(lavoro);
        return e.Descrizione().trimmed().isEmpty() ? QStringLiteral("estrazione non riuscita") : e.Descrizione();
    }
    return QString();
}

// Prepares the zips of the supply unpacked in the work folder; the rows to write.
QList<Preparato> preparaFornitura(const std::shared_ptr<tg::Connessione> &hub, const QString &fornitura,
                                  const QString &nodo, const QDate &oggi)
{
    const CartelleInstradamento cartelle;
    ArchivioDeleghe deleghe(hub);
    // A supply holds many files of the same clients: the register is asked
    // once per VAT number (nothing writes to it while the zips are prepared).
    QHash<QString, QString> identificativi;
    const auto idDaPartitaIva = [&](const QString &partitaIva) {
        auto trovato = identificativi.constFind(partitaIva);
        if (trovato == identificativi.constEnd()) {
            const QString id = deleghe.IdentificativoDaPartitaIva(partitaIva);
            trovato = identificativi.insert(partitaIva, id.isEmpty() ? QString() : id);
        }
        return trovato.value();
    };
    QList<Preparato> preparati;
    int contatore = 0;
    for (const QString &nome : QDir(cartelle.lavoro).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString file = cartelle.lavoro + nome;
        copia(file, cartelle.fileFOXml, nome);
        const Decisione d = Decidi(
            nome, [&] { return FlussiRicevutiFE::LeggiXmlFattura(file); },
            [&](const QString &fattura) {
                return nomeSemplice(fattura) && fileRegolare(cartelle.xmlDaClienti + fattura);
            },
            idDaPartitaIva);
        if (d.azione == Azione::FEDaInviare) {
            copia(file, cartelle.feDaInviare, nome);
            continue;
        }
        if (d.azione == Azione::SoloFileFO)
            continue;
        const QString idSdi = d.tipo.isEmpty() ? QString() : identificativoSdi(file);
        if (!d.mittente.isEmpty() && !deleghe.FlussiCopiaFatture(d.mittente, oggi).isEmpty()) {
            ++contatore;
            preparaZip(cartelle, NomeZipCopia(d.mittente, d.fatturaEmessa), cartelle.xmlDaClienti + d.fatturaEmessa,
                       {.zip = QString(),
                        .originale = d.fatturaEmessa,
                        .identificativo = d.mittente,
                        .sigla = d.tipo,
                        .identificativoSdi = idSdi,
                        .notifica = false,
                        .copia = true},
                       preparati);
        }
        ++contatore;
        preparaZip(cartelle, NomeZipCliente(fornitura, nodo, d.identificativo, contatore, nome), file,
                   {.zip = QString(),
                    .originale = nome,
                    .identificativo = d.identificativo,
                    .sigla = d.tipo,
                    .identificativoSdi = idSdi,
                    .notifica = !d.tipo.isEmpty(),
                    .copia = false},
                   preparati);
    }
    svuota(cartelle.lavoro);
    return preparati;
}

// The rows of the supply's zips and its mark, in one transaction. False when
// another run treated the supply meanwhile (nothing written).
bool registraFornitura(const std::shared_ptr<tg::Connessione> &hub, qint64 id, const QString &fornitura,
                       const QList<Preparato> &preparati, const QDateTime &adesso)
{
    try {
        tg::Transazione t(hub);
        if (hub->Esegui(QStringLiteral("UPDATE DiarioFlussiGestioneSDI SET TrattatoVersoCliente = 1 "
                                       "WHERE ID = ? AND NOT ifnull(TrattatoVersoCliente, 0)"),
                        {id}) != 1)
            return false;
        for (const Preparato &p : preparati) {
            RegistraFileVersoCliente(*hub, adesso, p.zip, fornitura, p.identificativo, p.notifica, p.copia);
            hub->Esegui(QStringLiteral("INSERT INTO DiarioFlussiGestioneSDIDettagli (IDDiarioFlussiGestioneSDI, "
                                       "NomeFileCliente, NomeFileOriginaleSDI, IdentificativoFiscaleCliente, "
                                       "SiglaNotifica, IdentificativoSdI) VALUES (?, ?, ?, ?, ?, ?)"),
                        {id, p.zip, p.originale, p.identificativo, p.sigla, p.identificativoSdi});
        }
        t.commit();
    } catch (const Errore &e) {
        fallito(fornitura, QStringLiteral("la registrazione nel diario"), e.Descrizione());
    }
    return true;
}

} // namespace

EsitoInstradamento Instrada(const std::shared_ptr<tg::Connessione> &hub, const QDate &oggi, const QDateTime &adesso,
                            const std::function<void(const QString &)> &avanzamento)
{
    const QString nodo = HubSdi::NodoIntermediario();
    if (!HubSdi::NodoValido(nodo))
        throw Errore(CodiciErrore::ArgomentoNonValido, HubSdi::MessaggioNodoNonValido, Origine);
    EsitoInstradamento esito;
    struct Riga
    {
        qint64 id;
        QString nome;
    };
    QList<Riga> righe;
    {
        tg::Recordset rs(hub,
                         QStringLiteral("SELECT ID, NomeFileSDI FROM DiarioFlussiGestioneSDI WHERE TipoFlussoSDI = 2 "
                                        "AND NOT ifnull(TrattatoVersoCliente, 0) ORDER BY ID"),
                         {}, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            righe.append({rs[QStringLiteral("ID")].Intero(), rs[QStringLiteral("NomeFileSDI")].Testo()});
    }
    const QString temp = HubSdi::TempDatiDaSdI();
    for (const Riga &r : std::as_const(righe)) {
        // Content missing (not yet decrypted and verified, or removed): retried by the next run.
        if (!nomeSemplice(r.nome) || !fileRegolare(temp + r.nome))
            continue;
        if (!FornituraDelNodo(r.nome, nodo)) {
            esito.nonInstradate << QStringLiteral("%1 (fornitura non intestata al nodo %2)").arg(r.nome, nodo);
            continue;
        }
        if (avanzamento)
            avanzamento(r.nome);
        // A damaged supply does not hold up the others: it stays untreated and is reported.
        if (const QString motivo = estraiFornitura(r.nome); !motivo.isEmpty()) {
            esito.nonInstradate << QStringLiteral("%1 (%2)").arg(r.nome, motivo);
            continue;
        }
        const QList<Preparato> preparati = preparaFornitura(hub, r.nome, nodo, oggi);
        HubSdi::Passo(QStringLiteral("zip preparati"));
        if (!registraFornitura(hub, r.id, r.nome, preparati, adesso))
            continue;
        HubSdi::Passo(QStringLiteral("smistata"));
        for (const Preparato &p : preparati)
            esito.zip << p.zip;
        esito.forniture << r.nome;
        QFile::remove(temp + r.nome);
        HubSdi::Passo(QStringLiteral("contenuto rimosso"));
    }
    esito.esiti = RegistraEsiti(hub);
    return esito;
}

QStringList RegistraEsiti(const std::shared_ptr<tg::Connessione> &hub)
{
    struct Riga
    {
        qint64 id;
        QString nome;
    };
    QList<Riga> righe;
    {
        tg::Recordset rs(hub,
                         QStringLiteral("SELECT ID, NomeFileSDI FROM DiarioFlussiGestioneSDI WHERE TipoFlussoSDI = 1 "
                                        "AND ifnull(EsitoFlusso, '') = '' ORDER BY ID"),
                         {}, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            righe.append({rs[QStringLiteral("ID")].Intero(), rs[QStringLiteral("NomeFileSDI")].Testo()});
    }
    const QString temp = HubSdi::TempDatiDaSdI();
    QStringList registrati;
    for (const Riga &r : std::as_const(righe)) {
        if (!r.nome.startsWith(QLatin1String("FI.")) || !nomeSemplice(r.nome))
            continue;
        const QString nome = AcquisizioneClienti::NomeEsito(r.nome);
        const QString file = temp + nome;
        if (!nomeSemplice(nome) || !fileRegolare(file))
            continue;
        QString testo;
        try {
            testo = LetturaDocumento::LeggiDocumentoXml(file, true);
        } catch (const Errore &) {
            continue;
        }
        // An outcome without Esito is no outcome: it stays where it is.
        const QString valore = LetturaXml::LeggiElementoXml(testo, QStringLiteral("Esito")).trimmed().left(5);
        if (valore.isEmpty())
            continue;
        copia(file, HubSdi::EsitiFlussi(), nome);
        try {
            hub->Esegui(QStringLiteral("UPDATE DiarioFlussiGestioneSDI SET EsitoFlusso = ? WHERE ID = ?"),
                        {valore, r.id});
        } catch (const Errore &e) {
            fallito(nome, QStringLiteral("la registrazione dell'esito"), e.Descrizione());
        }
        QFile::remove(file);
        registrati << nome;
    }
    return registrati;
}

} // namespace AcquisizioneSdI
