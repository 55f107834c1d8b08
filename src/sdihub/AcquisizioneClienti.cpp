#include "sdihub/AcquisizioneClienti.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqSistema.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/mCifraFirma.h"
#include "sdihub/ArchivioDeleghe.h"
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
                 QStringLiteral("Pacchetto %1: %2 non riuscito.").arg(pacchetto, passo) +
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
bool copiaFile(const QString &origine, const QString &destinazione)
{
    const int da = ::open(QFile::encodeName(origine).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (da < 0)
        return false;
    struct stat st;
    if (::fstat(da, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(da);
        return false;
    }
    const QByteArray nomeA = QFile::encodeName(destinazione);
    const int a = ::open(nomeA.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (a < 0) {
        ::close(da);
        return false;
    }
    bool riuscita = true;
    char blocco[64 * 1024];
    for (;;) {
        const ssize_t letti = ::read(da, blocco, sizeof blocco);
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti <= 0) {
            riuscita = letti == 0;
            break;
        }
        for (ssize_t fatti = 0; fatti < letti && riuscita;) {
            const ssize_t scritti = ::write(a, blocco + fatti, size_t(letti - fatti));
            if (scritti < 0 && errno == EINTR)
                continue;
            riuscita = scritti > 0;
            fatti += scritti > 0 ? scritti : 0;
        }
        if (!riuscita)
            break;
    }
    ::close(da);
    if (::close(a) != 0)
        riuscita = false;
    if (!riuscita)
        ::unlink(nomeA.constData());
    return riuscita;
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

// A supply name already used: in the local DatiVersoSdI (any of its forms),
// in the history or in the journal.
bool nomeOccupato(const std::shared_ptr<tg::Connessione> &hub, const CartelleCorsa &c, const QString &nome)
{
    const QString zip = nome + QStringLiteral(".zip");
    for (const QString &f : {c.locale + zip, c.locale + zip + ".p7m", c.locale + zip + ".p7m.enc", c.storico + zip})
        if (presente(f))
            return true;
    return !hub->Valore(QStringLiteral("SELECT ID FROM DiarioFlussiGestioneSDI WHERE NomeFileSDI = ? LIMIT 1"), {zip})
                .isNull();
}

// The supply, the detail and the package's marks: one transaction. False
// when another run took the package meanwhile (nothing written).
bool registraFornitura(const std::shared_ptr<tg::Connessione> &hub, const Pacchetto &p, const QString &zip)
{
    tg::Transazione t(hub);
    if (hub->Esegui(QStringLiteral("UPDATE DiarioFlussiWeb SET TrattatoVersoSDI = 1, NomeFileSDIWeb = ?, "
                                   "FirmatoCifrato = 1 WHERE ID = ? AND NOT ifnull(TrattatoVersoSDI, 0)"),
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

// The delivery: copied under a temporary name, checked, then renamed.
void consegna(const Pacchetto &p, const QString &cifrato, const QString &cartella, const QString &nome)
{
    const QString temporaneo = cartella + QLatin1Char('.') + nome + QStringLiteral(".part");
    const QString finale = cartella + nome;
    QFile::remove(temporaneo);
    if (!copiaFile(cifrato, temporaneo))
        passoFallito(p.nome, QStringLiteral("la consegna a SDI"), QStringLiteral("Copia in %1 fallita.").arg(cartella));
    if (QFileInfo(temporaneo).size() != QFileInfo(cifrato).size()) {
        QFile::remove(temporaneo);
        passoFallito(p.nome, QStringLiteral("la consegna a SDI"), QStringLiteral("Copia incompleta."));
    }
    if (FileCondivisi::RinominaSenzaSostituire(temporaneo, finale) != 0) {
        QFile::remove(temporaneo);
        passoFallito(p.nome, QStringLiteral("la consegna a SDI"),
                     QStringLiteral("Il file %1 esiste già o non può essere scritto.").arg(finale));
    }
}

// The hub's certificates: when the signing setting names no folder, the
// CERTS folder of the working share is used for the run.
class CertificatiHub
{
public:
    CertificatiHub()
    {
        if (!mCifraFirma::CartellaCertificati().isEmpty() || HubSdi::CartellaCerts().isEmpty())
            return;
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati,
                                  HubSdi::CartellaCerts());
        m_impostata = true;
    }
    ~CertificatiHub()
    {
        if (m_impostata)
            Impostazioni::Elimina(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati);
    }
    CertificatiHub(const CertificatiHub &) = delete;
    CertificatiHub &operator=(const CertificatiHub &) = delete;

private:
    bool m_impostata = false;
};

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
    const CertificatiHub certificati;
    Risultato risultato;
    ArchivioDeleghe deleghe(hub);
    QHash<QString, QStringList> codiciLetti;
    int contatore = 0;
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
        if (!hub->Valore(QStringLiteral("SELECT ID FROM DiarioFlussiGestioneSDIDettagli WHERE NomeFileCliente = ? "
                                        "LIMIT 1"),
                         {p.nome})
                 .isNull()) {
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
                passoFallito(p.nome, QStringLiteral("il nome della fornitura"),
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
        if (!copiaFile(locale + zip, cartelle.storico + zip))
            passoFallito(p.nome, QStringLiteral("la copia nello storico"));

        // Signed, then encrypted: each counts only when openssl ended well and left its file.
        const mCifraFirma::Esito firma = mCifraFirma::FirmaFile(zip, locale, true);
        if (!firma.riuscito)
            passoFallito(p.nome, QStringLiteral("la firma"), firma.errore);
        const mCifraFirma::Esito cifra = mCifraFirma::CifraFile(zip + QStringLiteral(".p7m"), locale, true);
        if (!cifra.riuscito)
            passoFallito(p.nome, QStringLiteral("la cifratura"), cifra.errore);

        if (!registraFornitura(hub, p, zip)) {
            aspetta(MotivoGiaInFornitura);
            continue;
        }
        consegna(p, locale + zip + QStringLiteral(".p7m.enc"),
                 prova ? cartelle.datiVersoSdITest : cartelle.datiVersoSdI, zip);
        QFile::remove(pacchetto);
        risultato.forniture.append(nome);
    }
    svuotaLavoro(lavoro);
    return risultato;
}

} // namespace AcquisizioneClienti
