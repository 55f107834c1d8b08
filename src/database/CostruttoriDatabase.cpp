// The database builders: each opens or creates one database through the
// schema engine, runs the definition procedure of each of its tables in a
// fixed order, adds its relations and closes it.
#include "database/mStruttureMDB.h"

#include "common/CauseErrori.h"
#include "common/Codifiche.h"
#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "database/StruttureTabelleAzienda.h"
#include "database/TabelleArchiviMinori.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <sys/stat.h>

namespace mStruttureMDB {

namespace {

using tqGestioneTabelle::Percorso;

// Closes the database in work when a builder ends by an exception (a new
// database not whole is then thrown away), so that the next builder starts
// from a closed engine. A builder that ends normally closes it itself, and
// so gives a new database its name.
struct ChiusuraStruttura
{
    ChiusuraStruttura() = default;
    ChiusuraStruttura(const ChiusuraStruttura &) = delete;
    ChiusuraStruttura &operator=(const ChiusuraStruttura &) = delete;
    ~ChiusuraStruttura() { ChiudiStruttura(); }
};

// The company's folder (slot 11 + code + "/"), also stored into slot 12; ""
// after reporting a code that cannot name a folder.
QString cartellaAzienda(const QString &codiceAzienda)
{
    if (!CodiceAziendaValido(codiceAzienda)) {
        tqSistema::Messaggio(MessaggioCodiceAziendaNonValido(codiceAzienda), tqSistema::vbCritical,
                             QStringLiteral("Errore"), 0, 0);
        return QString();
    }
    const QString cartella = Percorso(tqGestioneTabelle::PercorsoDitte) + codiceAzienda + QLatin1Char('/');
    Percorso(tqGestioneTabelle::PercorsoAzienda, cartella);
    return cartella;
}

// True when the folder holds an entry of that name, whatever it is (a link
// counts as itself, whether or not it leads anywhere).
bool presente(const QString &percorso)
{
    struct stat st;
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0;
}

// Opens the database of a builder; false when it is neither open nor in
// documentation. A database it creates is the office's group's (0660), made
// under a temporary name and named whole when the builder closes it.
bool apri(const QString &cartella, const QString &nomeDatabase)
{
    if (ModalitaDocumentazione()) {
        ApriStruttura(QString(), nomeDatabase);
        return true;
    }
    ApriStruttura(cartella, nomeDatabase);
    return StrutturaAperta();
}

// --- Support request files ----------------------------------------------------

const QString MarcatoreDescrizione = QStringLiteral("DESCRIZIONE:\r\n");
constexpr int LunghezzaEtichettaOggetto = 10; // "OGGETTO:" and its line break
constexpr int PosizioneMassimaMarcatore = 255;
constexpr int LunghezzaOggetto = 50;
constexpr int LunghezzaProtocollo = 25;

struct Richiesta
{
    QString protocollo;
    QString oggetto;
    QString descrizione;
    QString dataOra;
};

// The modification time of the entry itself, as "yyyy-mm-dd hh:mm:ss".
QString dataOraModifica(const QString &percorso)
{
    struct stat st;
    if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0)
        return QString();
    return QDateTime::fromSecsSinceEpoch(st.st_mtime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Reads a request file; "" or the reason why it cannot be imported. Only a
// regular file of a few KB is read: a link is not followed, a pipe is not
// waited on.
QString leggiRichiesta(const QString &percorso, Richiesta &r)
{
    QByteArray contenuto;
    QString motivo;
    if (!FileCondivisi::Leggi(percorso, FileCondivisi::LimiteTestoBreve, contenuto, &motivo))
        return motivo;
    const QString testo = Codifiche::daWindows1252(contenuto);
    const qsizetype marcatore = testo.indexOf(MarcatoreDescrizione);
    if (marcatore < 0)
        return QStringLiteral("manca la riga DESCRIZIONE:");
    if (marcatore + 1 > PosizioneMassimaMarcatore || marcatore < LunghezzaEtichettaOggetto)
        return QStringLiteral("l'oggetto non è nella forma attesa");
    r.oggetto = testo.mid(LunghezzaEtichettaOggetto, marcatore - LunghezzaEtichettaOggetto);
    if (r.oggetto.size() > LunghezzaOggetto)
        return QStringLiteral("l'oggetto supera i %1 caratteri").arg(LunghezzaOggetto);
    r.descrizione = testo.mid(marcatore + MarcatoreDescrizione.size() + 2);
    const QString nome = QFileInfo(percorso).fileName();
    r.protocollo = nome.mid(10, nome.size() - 14);
    if (r.protocollo.isEmpty() || r.protocollo.size() > LunghezzaProtocollo)
        return QStringLiteral("il protocollo nel nome del file non è valido");
    r.dataOra = dataOraModifica(percorso);
    return QString();
}

// Sets a request file that cannot be imported aside under a name that no
// longer matches "RICHIESTA-*.TXT" (its name + ".ERR", or + ".<n>.ERR" when
// that is taken), under the write lock of the support database, so that
// exactly one program does it. The entry itself is renamed: a link is not
// followed. Returns the new name; "" when another program set it aside or
// imported it meanwhile; nullopt when it could not be renamed.
std::optional<QString> accantonaRichiesta(SQLite::Database &db, const QString &percorso)
{
    SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
    if (!presente(percorso))
        return QString();
    const QFileInfo info(percorso);
    for (int n = 1; n <= 99; ++n) {
        const QString nome = info.fileName() + (n == 1 ? QStringLiteral(".ERR") : QStringLiteral(".%1.ERR").arg(n));
        const QString destinazione = info.dir().filePath(nome);
        if (presente(destinazione))
            continue;
        if (::rename(QFile::encodeName(percorso).constData(), QFile::encodeName(destinazione).constData()) != 0)
            return std::nullopt;
        t.commit();
        return nome;
    }
    return std::nullopt;
}

// Imports the request files of the data folder into ServizioAssistenza. A
// file is deleted once its row is saved; a request whose row exists already
// (its file could not be deleted last time) is not recorded again. A file
// that cannot be imported is set aside and reported by the program that set
// it aside, once.
void importaRichieste(SQLite::Database &db)
{
    const QString cartella = Percorso(tqGestioneTabelle::PercorsoArchivi);
    if (cartella.isEmpty())
        return;
    // The file names are matched without regard to letter case; links and
    // pipes are listed too, so that they are set aside as well.
    const QFileInfoList files = QDir(cartella).entryInfoList({QStringLiteral("RICHIESTA-*.TXT")},
                                                             QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : files) {
        const QString percorso = info.filePath();
        Richiesta r;
        const QString motivo = leggiRichiesta(percorso, r);
        if (!motivo.isEmpty()) {
            if (!presente(percorso))
                continue; // imported meanwhile by another user's program
            std::optional<QString> accantonato;
            try {
                accantonato = accantonaRichiesta(db, percorso);
            } catch (const SQLite::Exception &) {
                accantonato.reset();
            }
            if (accantonato && accantonato->isEmpty())
                continue; // dealt with by another user's program
            tqSistema::Messaggio(
                QStringLiteral("La richiesta di assistenza ") + info.fileName() +
                    QStringLiteral(" non può essere importata: ") + motivo + QStringLiteral(".\n") +
                    (accantonato ? QStringLiteral("Il file è stato rinominato in ") + *accantonato + QLatin1Char('.')
                                 : QStringLiteral("Il file è stato lasciato nella cartella degli "
                                                  "archivi.")),
                tqSistema::vbExclamation, QStringLiteral("Attenzione"), 0, 0);
            continue;
        }
        try {
            // Under the write lock, so that two programs starting together record it once.
            SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
            SQLite::Statement esiste(db, "SELECT COUNT(*) FROM ServizioAssistenza WHERE Tipo = 'I' AND Protocollo = ?");
            esiste.bind(1, r.protocollo.toStdString());
            esiste.executeStep();
            if (esiste.getColumn(0).getInt() == 0) {
                SQLite::Statement ins(db, "INSERT INTO ServizioAssistenza (Programma, DataOra, Protocollo, Oggetto, "
                                          "Descrizione, Tipo, Stato) VALUES (?, ?, ?, ?, ?, 'I', 'A')");
                ins.bind(1, "Velmorasti");
                ins.bind(2, r.dataOra.toStdString());
                ins.bind(3, r.protocollo.toStdString());
                ins.bind(4, r.oggetto.toStdString());
                ins.bind(5, r.descrizione.toStdString());
                ins.exec();
            }
            t.commit();
        } catch (const SQLite::Exception &e) {
            tqSistema::Messaggio(QStringLiteral("La richiesta di assistenza ") + info.fileName() +
                                     QStringLiteral(" non può essere importata:\n") + CauseErrori::Eccezione(e) +
                                     QLatin1Char('.'),
                                 tqSistema::vbExclamation, QStringLiteral("Attenzione"), 0, 0);
            continue;
        }
        QFile::remove(percorso);
    }
}

} // namespace

bool CodiceAziendaValido(const QString &codiceAzienda)
{
    // The code names the company's folder under DIT, and is copied, backed
    // up and restored between systems: it must name the same folder, and a
    // plain one, on every system where the data folder may be shared.
    const QString &c = codiceAzienda;
    // A blank at either end would name another folder than the one that the
    // code, trimmed elsewhere, is looked for in; a trailing dot is dropped by
    // Windows.
    if (c.isEmpty() || c != c.trimmed() || c.endsWith(QLatin1Char('.')))
        return false;
    // "-" would read as an option to the programs handed the path. The
    // folders of DIT that are no company are named apart: "__" begins the
    // staging folders of a restore, "." the hidden ones of a copy or a
    // delete, ".BAK" ends the copy kept by a delete; the catalogue rebuild
    // passes them over.
    if (c.startsWith(QLatin1Char('-')) || c.startsWith(QLatin1String("__")) || c.startsWith(QLatin1Char('.')) ||
        c.endsWith(QLatin1String(".BAK"), Qt::CaseInsensitive))
        return false;
    // Path separators, wildcards of the folder searches (and of SQL LIKE),
    // the characters Windows refuses in a name, control characters.
    static const QString vietati = QStringLiteral("/\\*?%<>:\"|");
    for (const QChar x : c)
        if (vietati.contains(x) || x.category() == QChar::Other_Control || x.category() == QChar::Other_Format ||
            x.unicode() == 0x7F)
            return false;
    // The device names of Windows, also with an extension ("CON.TXT").
    static const QStringList riservati = {
        QStringLiteral("CON"),  QStringLiteral("PRN"),  QStringLiteral("AUX"),  QStringLiteral("NUL"),
        QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
        QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
        QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
        QStringLiteral("LPT4"), QStringLiteral("LPT5"), QStringLiteral("LPT6"), QStringLiteral("LPT7"),
        QStringLiteral("LPT8"), QStringLiteral("LPT9")};
    const QString base = c.section(QLatin1Char('.'), 0, 0).trimmed();
    return !riservati.contains(base, Qt::CaseInsensitive);
}

QString MessaggioCodiceAziendaNonValido(const QString &codiceAzienda)
{
    return QStringLiteral("Sigla azienda non valida: '") + codiceAzienda + QLatin1Char('\'');
}

void StrutturaCatalogoDitte()
{
    ChiusuraStruttura chiusura;
    if (!apri(Percorso(tqGestioneTabelle::PercorsoArchivi), QStringLiteral("CatalogoDitte")))
        return;
    StrutturaTabellaElencoAziende();
    StrutturaTabellaDatiGenerali();
}

bool StrutturaAzienda(const QString &codiceAzienda, const QString &nomeDatabase, bool conRelazioni)
{
    ChiusuraStruttura chiusura;
    QString cartella;
    if (!ModalitaDocumentazione()) {
        cartella = cartellaAzienda(codiceAzienda);
        if (cartella.isEmpty())
            return false;
    }
    if (!apri(cartella, nomeDatabase))
        return false;

    StrutturaTabellaProgrammi();
    StrutturaTabellaAbbonamenti();
    StrutturaTabellaConfigurazione();
    StrutturaTabellaImportiDaFatturare();
    StrutturaTabellaFattureEmesse();
    StrutturaTabellaFattureProForma();
    StrutturaTabellaIncassi();
    StrutturaTabellaRubrica();
    StrutturaTabellaRubricaSedi();
    StrutturaTabellaRubricaPersone();
    StrutturaTabellaRubricaNote();
    StrutturaTabellaRubricaVarie();
    StrutturaTabellaClientiSelezionati();
    StrutturaTabellaPratiche();
    StrutturaTabellaInterventi();
    StrutturaTabellaCatalogoAllegati();
    StrutturaTabellaDatiStudio();
    StrutturaTabellaDatiFatturaElettronica();
    StrutturaTabellaPostel();
    StrutturaTabellaRaggruppamenti();
    StrutturaTabellaSigleIva();
    StrutturaTabellaPianoDeiConti();
    StrutturaTabellaFattureEmesseDettaglioIva();
    StrutturaTabellaFattureProFormaDettaglioIva();
    StrutturaTabellaGruppi();
    StrutturaTabellaFattureElettroniche();
    StrutturaTabellaNotifiche();
    StrutturaTabellaDiarioFlussiSDI();
    StrutturaTabellaDiarioFlussiSDIDettagli();
    StrutturaTabellaAltriDatiGestionali();
    StrutturaTabellaDatiSupplementari();
    StrutturaTabellaPacchettiArchiviazione();
    StrutturaTabellaPacchettiResponsabili();

    if (conRelazioni) {
        const QString id = QStringLiteral("ID");
        CreaRelazione(QStringLiteral("Rubrica"), id, QStringLiteral("RubricaNote"), QStringLiteral("IDRubrica"));
        CreaRelazione(QStringLiteral("Rubrica"), id, QStringLiteral("RubricaPersone"), QStringLiteral("IDRubrica"));
        CreaRelazione(QStringLiteral("Rubrica"), id, QStringLiteral("RubricaSedi"), QStringLiteral("IDRubrica"));
        CreaRelazione(QStringLiteral("Rubrica"), id, QStringLiteral("RubricaVarie"), QStringLiteral("IDRubrica"));
        CreaRelazione(QStringLiteral("FattureEmesse"), id, QStringLiteral("Incassi"),
                      QStringLiteral("IDFatturaEmessa"));
        CreaRelazione(QStringLiteral("Pratiche"), id, QStringLiteral("Interventi"), QStringLiteral("IDPratica"));
        CreaRelazione(QStringLiteral("FattureEmesse"), id, QStringLiteral("FattureEmesseDettaglioIva"),
                      QStringLiteral("IDFatturaEmessa"));
        CreaRelazione(QStringLiteral("FattureProForma"), id, QStringLiteral("FattureProFormaDettaglioIva"),
                      QStringLiteral("IDFatturaProForma"));
        CreaRelazione(QStringLiteral("DiarioFlussiSDI"), id, QStringLiteral("DiarioFlussiSDIDettagli"),
                      QStringLiteral("IDDiarioFlussoSDI"));
        CreaRelazione(QStringLiteral("ImportiDaFatturare"), id, QStringLiteral("AltriDatiGestionali"),
                      QStringLiteral("IDImportoDaFatturare"));
        CreaRelazione(QStringLiteral("FattureEmesse"), id, QStringLiteral("DatiSupplementari"),
                      QStringLiteral("IDFatturaEmessa"));
        CreaRelazione(QStringLiteral("PacchettiArchiviazione"), id, QStringLiteral("PacchettiResponsabili"),
                      QStringLiteral("IDPacchetto"));
    }
    return ChiudiStruttura();
}

bool StrutturaCatalogoDocumenti(const QString &nomeDatabase)
{
    ChiusuraStruttura chiusura;
    if (!apri(Percorso(tqGestioneTabelle::PercorsoDocumenti), nomeDatabase))
        return false;
    StrutturaTabellaCatalogoDocumenti();
    return ChiudiStruttura();
}

bool StrutturaSupporto(const QString &nomeDatabase)
{
    ChiusuraStruttura chiusura;
    if (!apri(Percorso(tqGestioneTabelle::PercorsoSupporto), nomeDatabase))
        return false;
    StrutturaTabellaServizioAssistenza();
    if (ModalitaDocumentazione())
        return true;
    // The request files go into the database in its place, never into one
    // still being made, which another user's may replace: a file is deleted
    // once its row is saved.
    if (!ChiudiStruttura() || !apri(Percorso(tqGestioneTabelle::PercorsoSupporto), nomeDatabase))
        return false;
    importaRichieste(*DatabaseStruttura());
    return true;
}

void StrutturaGestioneSDI(const QString &codiceAzienda)
{
    ChiusuraStruttura chiusura;
    const QString nome = QStringLiteral("GestioneSDI");
    QString cartella;
    if (!ModalitaDocumentazione()) {
        cartella = cartellaAzienda(codiceAzienda);
        if (cartella.isEmpty())
            return;
    }
    if (!apri(cartella, nome))
        return;
    StrutturaTabellaDiarioFlussiWeb();
    StrutturaTabellaDiarioFlussiGestioneSDI();
    StrutturaTabellaDiarioFlussiGestioneSDIDettagli();
    StrutturaTabellaDeleghe();
    StrutturaTabellaDelegheDettagli();
    StrutturaTabellaCartelleScambioSdI();
    CreaRelazione(QStringLiteral("Deleghe"), QStringLiteral("ID"), QStringLiteral("DelegheDettagli"),
                  QStringLiteral("IDDelega"));
    CreaRelazione(QStringLiteral("DiarioFlussiGestioneSDI"), QStringLiteral("ID"),
                  QStringLiteral("DiarioFlussiGestioneSDIDettagli"), QStringLiteral("IDDiarioFlussiGestioneSDI"));
}

void StrutturaGestioneFE()
{
    ChiusuraStruttura chiusura;
    if (!apri(Percorso(tqGestioneTabelle::PercorsoFE), QStringLiteral("GestioneFE")))
        return;
    StrutturaTabellaMultiDiarioFlussiSDI();
}

} // namespace mStruttureMDB
