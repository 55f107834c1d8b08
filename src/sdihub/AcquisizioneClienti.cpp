#include "sdihub/AcquisizioneClienti.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqSistema.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/mCifraFirma.h"
#include "sdihub/ArchivioDeleghe.h"
#include "sdihub/CartelleScambio.h"
#include "sdihub/HubSdi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tg = tqGestioneTabelle;

namespace AcquisizioneClienti {

// ---- Supply names ----------------------------------------------------------------------------

QString DataGiuliana(const QDate &data)
{
    return QStringLiteral("%1%2")
        .arg(data.year(), 4, 10, QLatin1Char('0'))
        .arg(data.dayOfYear(), 3, 10, QLatin1Char('0'));
}

Preparazione Prepara(const QDateTime &adesso, const QString &nodo)
{
    return {QStringLiteral("FI.") + nodo + QLatin1Char('.') + DataGiuliana(adesso.date()) + QLatin1Char('.') +
                adesso.toString(QStringLiteral("HHmm")) + QLatin1Char('.'),
            adesso.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))};
}

QString Progressivo(int contatore, bool prova)
{
    const QString n = QStringLiteral("%1").arg(contatore + (prova ? 899 : 0), 3, 10, QLatin1Char('0'));
    return n.right(3);
}

QString NomeEsito(const QString &nomeFornitura)
{
    QString nome = nomeFornitura;
    if (nome.startsWith(QLatin1String("FI.")))
        nome.remove(0, 3);
    if (nome.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        nome.chop(4);
    return QStringLiteral("EO.") + nome + QStringLiteral(".xml");
}

QByteArray FileQuadratura(const QString &nodo, const QString &dataOraCreazione, const QString &nomeSupporto,
                          qint64 numeroFile)
{
    const QStringList righe = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"),
        QStringLiteral("<ns2:FileQuadraturaFTP xmlns:ns2=\"http://www.fatturapa.gov.it/sdi/ftp/v2.0\" "
                       "versione=\"2.0\">"),
        QStringLiteral("<IdentificativoNodo>") + nodo + QStringLiteral("</IdentificativoNodo>"),
        QStringLiteral("<DataOraCreazione>") + dataOraCreazione + QStringLiteral("</DataOraCreazione>"),
        QStringLiteral("<NomeSupporto>") + nomeSupporto + QStringLiteral(".zip</NomeSupporto>"),
        QStringLiteral("<NumeroFile>"),
        QStringLiteral("<File>"),
        QStringLiteral("<Tipo>FA</Tipo>"),
        QStringLiteral("<Numero>") + QString::number(numeroFile) + QStringLiteral("</Numero>"),
        QStringLiteral("</File>"),
        QStringLiteral("</NumeroFile>"),
        QStringLiteral("</ns2:FileQuadraturaFTP>"),
    };
    QByteArray testo;
    for (const QString &r : righe)
        testo += r.toLatin1() + "\r\n";
    return testo;
}

// ---- The packages waiting -------------------------------------------------------------------------

QString MotivoNome(const QString &nome)
{
    if (nome.trimmed().isEmpty())
        return QStringLiteral("nome del pacchetto vuoto");
    if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1String("..")))
        return QStringLiteral("nome del pacchetto non ammesso (cartelle o \"..\")");
    if (HubSdi::IdentificativoPacchetto(nome).isEmpty())
        return QStringLiteral("nome del pacchetto senza identificativo del cliente (manca \"_\")");
    return QString();
}

namespace {

// The package file, as the hub may take it: a regular file, not a link.
bool filePacchettoPresente(const QString &percorso)
{
    const QFileInfo f(percorso);
    return !percorso.isEmpty() && f.isFile() && !f.isSymLink();
}

} // namespace

QList<Pacchetto> PacchettiInAttesa(const std::shared_ptr<tg::Connessione> &hub, const QDate &oggi)
{
    tg::Recordset rs(hub,
                     QStringLiteral("SELECT ID, NomeFileClienteWeb, IdentificativoFiscaleClienteWeb, FEVersoCliente "
                                    "FROM DiarioFlussiWeb WHERE TipoFlussoCliente = 2 "
                                    "AND NOT ifnull(TrattatoVersoSDI, 0) ORDER BY ID"),
                     {}, tg::adOpenStatic, tg::adLockReadOnly);
    ArchivioDeleghe deleghe(hub);
    const QString cartella = HubSdi::TempDatiDaClienti();
    QList<Pacchetto> pacchetti;
    for (; !rs.Eof(); rs.MoveNext()) {
        Pacchetto p;
        p.id = qint32(rs[QStringLiteral("ID")].Intero());
        p.nome = rs[QStringLiteral("NomeFileClienteWeb")].Testo();
        p.identificativo = rs[QStringLiteral("IdentificativoFiscaleClienteWeb")].Testo();
        p.copiaFattura = rs[QStringLiteral("FEVersoCliente")].Booleano();
        if (p.copiaFattura)
            p.motivo = MotivoCopiaFattura;
        else if (const QString m = MotivoNome(p.nome); !m.isEmpty())
            p.motivo = m;
        else if (p.identificativo.trimmed().isEmpty() || deleghe.FlussiVersoSdI(p.identificativo, oggi).isEmpty())
            p.motivo = MotivoSenzaDelega;
        else if (cartella.isEmpty() || !filePacchettoPresente(cartella + p.nome))
            p.motivo = MotivoFileAssente;
        pacchetti.append(p);
    }
    return pacchetti;
}

QString Pagina(const QList<Pacchetto> &pacchetti)
{
    if (pacchetti.isEmpty())
        return QStringLiteral("Nessun File da elaborare!");
    QString pagina = QStringLiteral("File da elaborare:<BR>\r\n");
    for (const Pacchetto &p : pacchetti) {
        pagina += p.nome.toHtmlEscaped();
        if (!p.motivo.isEmpty())
            pagina += QStringLiteral(" (") + p.motivo.toHtmlEscaped() + QLatin1Char(')');
        pagina += QStringLiteral("<BR>\r\n");
    }
    return pagina;
}

// ---- The run ------------------------------------------------------------------------------------------

namespace {

[[noreturn]] void passoFallito(const QString &pacchetto, const QString &passo, const QString &causa = QString())
{
    throw Errore(CodiciErrore::ErroreDatabase,
                 QStringLiteral("Pacchetto %1: %2 non riuscita.").arg(pacchetto, passo) +
                     (causa.trimmed().isEmpty() ? QString() : QStringLiteral("\r\n") + causa.trimmed()),
                 QStringLiteral("AcquisizioneClienti"));
}

// The folders of the run, read once from the settings.
struct CartelleCorsa
{
    QString attesa = HubSdi::TempDatiDaClienti();
    QString locale = HubSdi::DatiVersoSdILocale();
    QString storico = HubSdi::StoricoDatiVersoSdI();
    QString xmlDaClienti = HubSdi::XMLDaClienti();
    QString datiVersoSdI = HubSdi::DatiVersoSdI();
    QString datiVersoSdITest = HubSdi::DatiVersoSdITest();
    QString lavoro = HubSdi::CartellaFESDI();
};

// The work folder emptied of what an earlier package left (the folder stays).
void svuotaLavoro(const QString &lavoro)
{
    const QDir cartella(lavoro);
    if (!cartella.exists()) {
        QDir().mkpath(lavoro);
        return;
    }
    const QFileInfoList voci =
        cartella.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &v : voci) {
        if (v.isDir() && !v.isSymLink())
            QDir(v.filePath()).removeRecursively();
        else
            QFile::remove(v.filePath());
    }
}

// True when something bears the name (a link too).
bool presente(const QString &percorso)
{
    struct stat st;
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0;
}

// A plain copy of a regular file into a new file (never over a name already
// there, never through a link); false, with nothing left behind, when it fails.
bool copiaFile(const QString &origine, const QString &destinazione, QString *causa = nullptr)
{
    const auto fallitaPer = [causa](const QString &testo) {
        if (causa)
            *causa = testo;
        return false;
    };
    const auto fallita = [&fallitaPer](int errore) { return fallitaPer(CauseErrori::Sistema(errore)); };
    const int da = ::open(QFile::encodeName(origine).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (da < 0)
        return fallita(errno);
    struct stat st;
    if (::fstat(da, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(da);
        return fallitaPer(QStringLiteral("il file da copiare non è un file ordinario"));
    }
    const QByteArray nomeA = QFile::encodeName(destinazione);
    const int a = ::open(nomeA.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (a < 0) {
        const int errore = errno;
        ::close(da);
        return fallita(errore);
    }
    int errore = 0;
    bool riuscita = true;
    char blocco[64 * 1024];
    for (;;) {
        const ssize_t letti = ::read(da, blocco, sizeof blocco);
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti <= 0) {
            riuscita = letti == 0;
            errore = riuscita ? 0 : errno;
            break;
        }
        for (ssize_t fatti = 0; fatti < letti && riuscita;) {
            const ssize_t scritti = ::write(a, blocco + fatti, size_t(letti - fatti));
            if (scritti < 0 && errno == EINTR)
                continue;
            riuscita = scritti > 0;
            errore = riuscita ? 0 : (scritti < 0 ? errno : ENOSPC);
            fatti += scritti > 0 ? scritti : 0;
        }
        if (!riuscita)
            break;
    }
    ::close(da);
    // On disk before anything counts on it.
    if (riuscita && ::fsync(a) != 0) {
        riuscita = false;
        errore = errno;
    }
    if (::close(a) != 0 && riuscita) {
        riuscita = false;
        errore = errno;
    }
    if (!riuscita) {
        ::unlink(nomeA.constData());
        return fallita(errore);
    }
    return true;
}

// The files of the folder in the order of its listing (by name).
QStringList fileCartella(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Why the package's entries cannot be taken ("" when they can): every entry
// a plain base name.
QString motivoVoci(const QStringList &voci)
{
    if (voci.isEmpty())
        return QStringLiteral("pacchetto vuoto");
    for (const QString &v : voci)
        if (v.isEmpty() || v.contains(QLatin1Char('/')) || v.contains(QLatin1Char('\\')) || v == QLatin1String("..") ||
            v == QLatin1String("."))
            return QStringLiteral("voce non ammessa nel pacchetto: ") + v;
    return QString();
}

// Why the unpacked files do not come from the delegating company ("" when
// they do): every file a FatturaPA invoice naming it (its tax identifier or
// VAT number, as IdCodice or CodiceFiscale) as seller or buyer.
QString motivoMittente(const QString &lavoro, const QStringList &file, const QStringList &codici)
{
    for (const QString &nome : file) {
        QString xml;
        try {
            xml = LetturaDocumento::LeggiDocumentoXml(lavoro + nome);
        } catch (const Errore &) {
            xml.clear();
        }
        if (!xml.contains(QLatin1String("FatturaElettronicaHeader")))
            return QStringLiteral("il file %1 non è una fattura elettronica").arg(nome);
        bool trovato = false;
        for (const char *parte : {"CedentePrestatore", "CessionarioCommittente"}) {
            const QString blocco = LetturaXml::BloccoXml(xml, QString::fromLatin1(parte), 1);
            for (const char *campo : {"IdCodice", "CodiceFiscale"}) {
                const QString valore = LetturaXml::LeggiTagXml(blocco, QString::fromLatin1(campo)).trimmed();
                if (!valore.isEmpty() && codici.contains(valore.toUpper()))
                    trovato = true;
            }
        }
        if (!trovato)
            return QStringLiteral("il file %1 non riguarda l'azienda delegante").arg(nome);
    }
    return QString();
}

// The tax identifiers of the delegating company (in capitals).
QStringList codiciDelegante(ArchivioDeleghe &deleghe, const QString &identificativo, const QDate &oggi,
                            QHash<QString, QStringList> &letti)
{
    if (const auto gia = letti.constFind(identificativo); gia != letti.cend())
        return *gia;
    QStringList &codici = letti[identificativo];
    for (const FlussoDelega &f : deleghe.FlussiVersoSdI(identificativo, oggi))
        if (const std::optional<Delega> d = deleghe.Leggi(f.idDelega))
            for (const QString &c : {d->identificativoFiscale, d->partitaIva})
                if (!c.trimmed().isEmpty() && !codici.contains(c.trimmed().toUpper()))
                    codici << c.trimmed().toUpper();
    return codici;
}

// The name under which a supply lies in SdI's folder until it is journalled:
// hidden, and unlike any name SdI takes.
QString nomeTemporaneo(const QString &zip)
{
    return QLatin1Char('.') + zip + QStringLiteral(".part");
}

// A supply name already used: in the local DatiVersoSdI (any of its forms),
// in the history or in the journal.
bool nomeOccupato(const std::shared_ptr<tg::Connessione> &hub, const CartelleCorsa &c, const QString &nome)
{
    const QString zip = nome + QStringLiteral(".zip");
    for (const QString &f : {c.locale + zip, c.locale + zip + ".p7m", c.locale + zip + ".p7m.enc", c.storico + zip})
        if (presente(f))
            return true;
    for (const QString &cartella : {c.datiVersoSdI, c.datiVersoSdITest})
        if (!cartella.isEmpty() && (presente(cartella + zip) || presente(cartella + nomeTemporaneo(zip))))
            return true;
    return !hub->Valore(QStringLiteral("SELECT ID FROM DiarioFlussiGestioneSDI WHERE NomeFileSDI = ? LIMIT 1"), {zip})
                .isNull();
}

const QString PassoConsegna = QStringLiteral("la consegna a SDI");

// The supply, its detail and the package's mark "in a supply": one
// transaction, written once the supply lies whole in SdI's folder under its
// temporary name. False when another run took the package meanwhile
// (nothing written).
bool registraFornitura(const std::shared_ptr<tg::Connessione> &hub, const Pacchetto &p, const QString &zip)
{
    tg::Transazione t(hub);
    if (hub->Esegui(QStringLiteral("UPDATE DiarioFlussiWeb SET TrattatoVersoSDI = 1, NomeFileSDIWeb = ? "
                                   "WHERE ID = ? AND NOT ifnull(TrattatoVersoSDI, 0)"),
                    {zip, p.id}) != 1)
        return false;
    hub->Esegui(QStringLiteral("INSERT INTO DiarioFlussiGestioneSDI (DataOraSDI, TipoFlussoSDI, NomeFileSDI, "
                               "TrattatoVersoCliente) VALUES (?, 1, ?, 0)"),
                {Orologio::Adesso(), zip});
    const qint64 id = hub->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    hub->Esegui(QStringLiteral("INSERT INTO DiarioFlussiGestioneSDIDettagli (IDDiarioFlussiGestioneSDI, "
                               "NomeFileCliente, NomeFileOriginaleSDI, IdentificativoFiscaleCliente, SiglaNotifica) "
                               "VALUES (?, ?, '', ?, '')"),
                {id, p.nome, HubSdi::IdentificativoPacchetto(p.nome)});
    t.commit();
    return true;
}

// The encrypted supply copied into SdI's folder under its temporary name,
// checked whole and on disk: SdI never takes a file so named.
void depositaTemporaneo(const std::shared_ptr<tg::Connessione> &hub, const QString &pacchetto, const QString &cifrato,
                        CartelleScambio::Ruolo ruolo, const QString &zip)
{
    const QString cartella = CartelleScambio::Cartella(ruolo);
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
        passoFallito(pacchetto, PassoConsegna, QStringLiteral("La cartella %1 non è raggiungibile.").arg(cartella));
    // The first delivery ever into the folder marks it.
    try {
        if (CartelleScambio::Verifica(hub, ruolo) == CartelleScambio::Stato::Nuova)
            CartelleScambio::Segna(hub, ruolo);
    } catch (const Errore &e) {
        passoFallito(pacchetto, PassoConsegna, e.Descrizione());
    }
    const QString temporaneo = cartella + nomeTemporaneo(zip);
    QFile::remove(temporaneo);
    QString causa;
    if (!copiaFile(cifrato, temporaneo, &causa))
        passoFallito(pacchetto, PassoConsegna, QStringLiteral("Copia in %1 fallita: %2.").arg(cartella, causa));
    if (QFileInfo(temporaneo).size() != QFileInfo(cifrato).size()) {
        QFile::remove(temporaneo);
        passoFallito(pacchetto, PassoConsegna, QStringLiteral("Copia in %1 incompleta.").arg(cartella));
    }
}

// The temporary copy takes the supply's name: from here SdI may take it.
void rendiVisibile(const QString &pacchetto, const QString &cartella, const QString &zip)
{
    if (const int errore = FileCondivisi::RinominaSenzaSostituire(cartella + nomeTemporaneo(zip), cartella + zip))
        passoFallito(pacchetto, PassoConsegna,
                     errore == EEXIST ? QStringLiteral("Il file %1 esiste già in %2.").arg(zip, cartella)
                                      : QStringLiteral("Il file %1 non può essere scritto in %2: %3.")
                                            .arg(zip, cartella, CauseErrori::Sistema(errore)));
    FileCondivisi::Sincronizza(cartella);
}

// The package row marked delivered (FirmatoCifrato).
void segnaConsegnata(const std::shared_ptr<tg::Connessione> &hub, qint32 id, const QString &pacchetto)
{
    try {
        hub->Esegui(QStringLiteral("UPDATE DiarioFlussiWeb SET FirmatoCifrato = 1 WHERE ID = ?"), {id});
    } catch (const Errore &e) {
        passoFallito(pacchetto, QStringLiteral("la registrazione della consegna"), e.Descrizione());
    }
}

// The package leaves the waiting folder, unless a row still waiting bears its name.
void eliminaPacchetto(const std::shared_ptr<tg::Connessione> &hub, const CartelleCorsa &c, const QString &nome)
{
    if (c.attesa.isEmpty() || !MotivoNome(nome).isEmpty())
        return;
    if (hub->Valore(QStringLiteral("SELECT count(*) FROM DiarioFlussiWeb WHERE NomeFileClienteWeb = ? AND "
                                   "TipoFlussoCliente = 2 AND NOT ifnull(TrattatoVersoSDI, 0)"),
                    {nome})
            .toLongLong() == 0)
        QFile::remove(c.attesa + nome);
}

// The package is in a supply already (a run stopped after journalling it).
bool giaInFornitura(const std::shared_ptr<tg::Connessione> &hub, const QString &pacchetto)
{
    return !hub->Valore(QStringLiteral("SELECT ID FROM DiarioFlussiGestioneSDIDettagli WHERE NomeFileCliente = ? "
                                       "LIMIT 1"),
                        {pacchetto})
                .isNull();
}

// A package row in a supply and not yet marked delivered, with its supply's outcome.
struct Consegna
{
    qint32 id;
    QString pacchetto;
    QString zip;
    QString esito; // EsitoFlusso of the supply ("" none yet)
};

QList<Consegna> consegneInCorso(const std::shared_ptr<tg::Connessione> &hub)
{
    QList<Consegna> righe;
    tg::Recordset rs(hub,
                     QStringLiteral("SELECT w.ID, w.NomeFileClienteWeb, w.NomeFileSDIWeb, (SELECT "
                                    "max(ifnull(s.EsitoFlusso, '')) FROM DiarioFlussiGestioneSDI s WHERE "
                                    "s.TipoFlussoSDI = 1 AND s.NomeFileSDI = w.NomeFileSDIWeb) AS Esito "
                                    "FROM DiarioFlussiWeb w WHERE w.TipoFlussoCliente = 2 "
                                    "AND NOT ifnull(w.FEVersoCliente, 0) AND ifnull(w.TrattatoVersoSDI, 0) "
                                    "AND NOT ifnull(w.FirmatoCifrato, 0) AND ifnull(w.NomeFileSDIWeb, '') <> '' "
                                    "ORDER BY w.ID"),
                     {}, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        Consegna r{qint32(rs[QStringLiteral("ID")].Intero()), rs[QStringLiteral("NomeFileClienteWeb")].Testo(),
                   rs[QStringLiteral("NomeFileSDIWeb")].Testo(), rs[QStringLiteral("Esito")].Testo().trimmed()};
        if (r.zip.contains(QLatin1Char('/')) || r.zip.contains(QLatin1Char('\\')) || r.zip.startsWith(QLatin1Char('.')))
            continue;
        righe.append(r);
    }
    return righe;
}

// The temporary copies lying in SdI's folder.
QStringList depositi(const QString &cartella)
{
    return cartella.isEmpty() ? QStringList()
                              : QDir(cartella).entryList({QStringLiteral(".FI.*.zip.part")},
                                                         QDir::Files | QDir::Hidden | QDir::System);
}

// The folders of SdI that the run will touch (to finish a delivery, to tidy
// a temporary copy, to deliver a package waiting) must be known for SdI's,
// and the working share for the hub's whenever the run finishes a delivery
// (its package leaves the share), delivers a package or finds one missing
// there: else the run stops here, before anything is delivered, marked,
// removed or journalled (an exchange folder that cannot be reached is told
// when it is used). A working share never used is marked once it is known
// that a package is to be delivered from it.
void richiediCartelle(const std::shared_ptr<tg::Connessione> &hub, const CartelleCorsa &c,
                      const QList<Consegna> &consegne, const QList<Pacchetto> &pacchetti)
{
    bool servono[2] = {false, false};
    bool lavoro = !consegne.isEmpty();
    bool primoUso = false;
    for (const Consegna &r : consegne)
        servono[HubSdi::PacchettoDiTest(r.pacchetto)] = true;
    for (const Pacchetto &p : pacchetti) {
        // Over an empty mount point every package would look missing.
        if (p.motivo == MotivoFileAssente)
            lavoro = true;
        if (p.motivo.isEmpty() && !giaInFornitura(hub, p.nome)) {
            servono[HubSdi::PacchettoDiTest(p.nome)] = true;
            lavoro = primoUso = true;
        }
    }
    if (lavoro)
        CartelleScambio::Richiedi(hub, CartelleScambio::Ruolo::Lavoro);
    for (const bool prova : {false, true}) {
        const QString cartella = prova ? c.datiVersoSdITest : c.datiVersoSdI;
        if (!depositi(cartella).isEmpty())
            servono[prova] = true;
        if (servono[prova] && !cartella.isEmpty() && QFileInfo(cartella).isDir())
            CartelleScambio::Richiedi(hub, CartelleScambio::RuoloConsegna(prova));
    }
    if (primoUso && CartelleScambio::Verifica(hub, CartelleScambio::Ruolo::Lavoro) == CartelleScambio::Stato::Nuova)
        CartelleScambio::Segna(hub, CartelleScambio::Ruolo::Lavoro);
}

// Deliveries a run stopped before they were done: package rows in a supply
// and not yet marked delivered, in folders known for SdI's. The supply's
// temporary copy in SdI's folder takes its name; a supply that stands under
// its name is delivered; one found in neither form is delivered only once
// SdI's outcome of it has been booked (SdI took it), else it waits, told.
// Then the package leaves the waiting folder and its row is marked. The
// supplies completed are added to those of the run.
void completaConsegne(const std::shared_ptr<tg::Connessione> &hub, const CartelleCorsa &c,
                      const QList<Consegna> &consegne, Risultato &risultato)
{
    for (const Consegna &r : consegne) {
        const QString cartella = HubSdi::PacchettoDiTest(r.pacchetto) ? c.datiVersoSdITest : c.datiVersoSdI;
        if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
            passoFallito(r.pacchetto, PassoConsegna,
                         QStringLiteral("La cartella %1 non è raggiungibile.").arg(cartella));
        const bool temporaneo = presente(cartella + nomeTemporaneo(r.zip));
        const bool visibile = presente(cartella + r.zip);
        if (temporaneo) {
            if (visibile)
                QFile::remove(cartella + nomeTemporaneo(r.zip));
            else
                rendiVisibile(r.pacchetto, cartella, r.zip);
        } else if (!visibile && r.esito.isEmpty()) {
            risultato.daVerificare.append(r.zip.endsWith(QLatin1String(".zip")) ? r.zip.chopped(4) : r.zip);
            continue;
        }
        HubSdi::Passo(QStringLiteral("consegna completata"));
        eliminaPacchetto(hub, c, r.pacchetto);
        segnaConsegnata(hub, r.id, r.pacchetto);
        risultato.forniture.append(r.zip.endsWith(QLatin1String(".zip")) ? r.zip.chopped(4) : r.zip);
    }
}

// Temporary copies that no journal row names (a run stopped before it
// journalled them) leave SdI's folders: their package is sent again.
void rimuoviDepositiOrfani(const std::shared_ptr<tg::Connessione> &hub, const CartelleCorsa &c)
{
    for (const QString &cartella : {c.datiVersoSdI, c.datiVersoSdITest}) {
        if (cartella.isEmpty())
            continue;
        for (const QString &n : depositi(cartella)) {
            const QString zip = n.mid(1).chopped(5);
            if (hub->Valore(QStringLiteral("SELECT ID FROM DiarioFlussiGestioneSDI WHERE TipoFlussoSDI = 1 AND "
                                           "NomeFileSDI = ? LIMIT 1"),
                            {zip})
                    .isNull())
                QFile::remove(cartella + n);
        }
    }
}

} // namespace

Risultato Esegui(const std::shared_ptr<tg::Connessione> &hub, const Preparazione &preparazione, const QDate &oggi,
                 const std::function<void(const QString &)> &avanzamento)
{
    if (!preparazione.valida())
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Acquisizione non preparata."),
                     QStringLiteral("AcquisizioneClienti"));
    const QString nodo = HubSdi::NodoIntermediario();
    const CartelleCorsa cartelle;
    const QString &attesa = cartelle.attesa;
    const QString &locale = cartelle.locale;
    const QString &lavoro = cartelle.lavoro;
    const HubSdi::CertificatiHub certificati;
    Risultato risultato;
    ArchivioDeleghe deleghe(hub);
    QHash<QString, QStringList> codiciLetti;
    int contatore = 0;
    const QList<Consegna> consegne = consegneInCorso(hub);
    richiediCartelle(hub, cartelle, consegne, PacchettiInAttesa(hub, oggi));
    completaConsegne(hub, cartelle, consegne, risultato);
    rimuoviDepositiOrfani(hub, cartelle);
    for (Pacchetto p : PacchettiInAttesa(hub, oggi)) {
        const auto aspetta = [&](const QString &motivo) {
            p.motivo = motivo;
            risultato.inAttesa.append(p);
        };
        if (!p.motivo.isEmpty()) {
            aspetta(p.motivo);
            continue;
        }
        // A package already in a supply (a run stopped after journalling it) is not sent twice.
        if (giaInFornitura(hub, p.nome)) {
            aspetta(MotivoGiaInFornitura);
            continue;
        }
        if (avanzamento)
            avanzamento(p.nome);
        QCoreApplication::processEvents();

        // Unpacked into the emptied work folder, its entries plain names.
        const QString pacchetto = attesa + p.nome;
        svuotaLavoro(lavoro);
        QStringList voci;
        try {
            voci = tqSistema::VociZip(pacchetto);
        } catch (const Errore &e) {
            aspetta(QStringLiteral("pacchetto non leggibile: ") + e.Descrizione());
            continue;
        }
        if (const QString m = motivoVoci(voci); !m.isEmpty()) {
            aspetta(m);
            continue;
        }
        try {
            tqSistema::EstraiZip(lavoro, pacchetto, QString(),
                                 tqSistema::LimitiZip{.voci = 10000, .byte = 1024LL * 1024 * 1024, .suDisco = false});
        } catch (const Errore &e) {
            aspetta(QStringLiteral("pacchetto non estraibile: ") + e.Descrizione());
            continue;
        }
        HubSdi::Passo(QStringLiteral("estratto"));
        const QStringList file = fileCartella(lavoro);
        if (const QString m =
                motivoMittente(lavoro, file, codiciDelegante(deleghe, p.identificativo, oggi, codiciLetti));
            !m.isEmpty()) {
            aspetta(m);
            continue;
        }

        // The supply's name: the next counter value whose name is free.
        const bool prova = HubSdi::PacchettoDiTest(p.nome);
        QString nome;
        do {
            ++contatore;
            if (contatore > 2000)
                passoFallito(p.nome, QStringLiteral("la scelta del nome della fornitura"),
                             QStringLiteral("Nessun progressivo libero per %1.").arg(preparazione.prefisso));
            nome = preparazione.prefisso + Progressivo(contatore, prova);
        } while (nomeOccupato(hub, cartelle, nome));
        const QString zip = nome + QStringLiteral(".zip");

        // Its files kept for the routing of SdI's answers.
        for (const QString &f : file) {
            const QString destinazione = cartelle.xmlDaClienti + f;
            QFile::remove(destinazione);
            if (!copiaFile(lavoro + f, destinazione))
                passoFallito(p.nome, QStringLiteral("la copia in XMLDaClienti di ") + f);
            QCoreApplication::processEvents();
        }
        HubSdi::Passo(QStringLiteral("copiati in XMLDaClienti"));

        // The control file, then the supply zip of the work folder.
        QFile quadratura(lavoro + nome + QStringLiteral(".xml"));
        if (!quadratura.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            quadratura.write(FileQuadratura(nodo, preparazione.dataOraCreazione, nome, voci.size())) < 0 ||
            !quadratura.flush())
            passoFallito(p.nome, QStringLiteral("la scrittura del file di quadratura"));
        quadratura.close();
        try {
            for (const QString &f : fileCartella(lavoro)) {
                tqSistema::ComprimiFile(locale + zip, lavoro + f);
                QCoreApplication::processEvents();
            }
        } catch (const Errore &e) {
            passoFallito(p.nome, QStringLiteral("la compressione della fornitura"), e.Descrizione());
        }
        HubSdi::Passo(QStringLiteral("compressa"));
        if (QString causa; !copiaFile(locale + zip, cartelle.storico + zip, &causa))
            passoFallito(p.nome, QStringLiteral("la copia nello storico"), causa);
        HubSdi::Passo(QStringLiteral("copiata nello storico"));

        // Signed, then encrypted: each counts only when openssl ended well and left its file.
        const mCifraFirma::Esito firma = mCifraFirma::FirmaFile(zip, locale, true);
        if (!firma.riuscito)
            passoFallito(p.nome, QStringLiteral("la firma"), firma.errore);
        const mCifraFirma::Esito cifra = mCifraFirma::CifraFile(zip + QStringLiteral(".p7m"), locale, true);
        if (!cifra.riuscito)
            passoFallito(p.nome, QStringLiteral("la cifratura"), cifra.errore);
        HubSdi::Passo(QStringLiteral("firmata e cifrata"));

        // The delivery: whole in SdI's folder under a temporary name, then
        // journalled, then under its name; a run stopped in between is
        // finished by the next one (completaConsegne), never done twice.
        const QString scambio = prova ? cartelle.datiVersoSdITest : cartelle.datiVersoSdI;
        depositaTemporaneo(hub, p.nome, locale + zip + QStringLiteral(".p7m.enc"),
                           CartelleScambio::RuoloConsegna(prova), zip);
        HubSdi::Passo(QStringLiteral("depositata"));
        bool registrata = false;
        try {
            registrata = registraFornitura(hub, p, zip);
        } catch (const Errore &e) {
            QFile::remove(scambio + nomeTemporaneo(zip));
            passoFallito(p.nome, QStringLiteral("la registrazione nel diario"), e.Descrizione());
        }
        if (!registrata) {
            QFile::remove(scambio + nomeTemporaneo(zip));
            aspetta(MotivoGiaInFornitura);
            continue;
        }
        HubSdi::Passo(QStringLiteral("registrata"));
        rendiVisibile(p.nome, scambio, zip);
        HubSdi::Passo(QStringLiteral("consegnata"));
        QFile::remove(pacchetto);
        HubSdi::Passo(QStringLiteral("pacchetto eliminato"));
        segnaConsegnata(hub, p.id, p.nome);
        HubSdi::Passo(QStringLiteral("consegna registrata"));
        risultato.forniture.append(nome);
    }
    svuotaLavoro(lavoro);
    return risultato;
}

} // namespace AcquisizioneClienti
