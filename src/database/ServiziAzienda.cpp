#include "database/ServiziAzienda.h"

#include "common/Impostazioni.h"

#include <optional>

namespace ServiziAzienda {

namespace {

// The stand-ins used while nothing is registered: they do nothing.
class FinestraPrincipaleAssente final : public FinestraPrincipale
{
public:
    QWidget *Finestra() override { return nullptr; }
    void AttivaOpzione(int, bool) override {}
    void Abilita(bool) override {}
    void AggiungiRecente(const QString &) override {}
    void DisplayMRUList() override {}
    void SelezionataVoce(const QString &, bool) override {}
    void ImpostaSpazioInfo(const QString &, const QString &) override {}
    void ScaricaAbout() override {}
};

class BarraIconeAssente final : public BarraIcone
{
public:
    void EliminaIconeForm() override {}
};

class RegistroUtentiAssente final : public RegistroUtenti
{
public:
    void RegistraEvento(const QString &, int) override {}
};

class LetturaXmlAssente final : public LetturaXml
{
public:
    QString LeggiDocumentoXml(const QString &, bool) override { return QString(); }
    QString LeggiElementoXml(const QString &, const QString &) override { return QString(); }
};

class FlussiSdIAssente final : public FlussiSdI
{
public:
    void ImportaFlussiRicevuti(const QString &, const QString &) override {}
    QString ProgressiviScartati() override { return QString(); }
    void AvvisoPacchettiNonInviati(const QString &) override {}
    void SegnalaFileSenzaNotifica(const QString &) override {}
};

class HubSdIAssente final : public HubSdI
{
public:
    void AzzeraArchivioHubScelto() override {}
};

class FinestraPraticheAssente final : public FinestraPratiche
{
public:
    void MostraInterventiAssistenza(QWidget *) override {}
};

class FinestraSigleIvaAssente final : public FinestraSigleIva
{
public:
    // Answering false keeps AggiornaSigleIva from asking for a reload.
    bool Aperta() override { return false; }
    void RileggeDatabase() override {}
};

class LibreriaClassiAssente final : public LibreriaClassi
{
public:
    void VerificaLibreriaClassi() override {}
};

// One registered implementation per interface, with its stand-in.
template <class T, class Assente> struct Registro
{
    T *servizio = nullptr;

    // Accepts nullptr to unregister. The returned pointer lets a caller put the previous
    // implementation back later.
    T *registra(T *nuovo)
    {
        T *precedente = servizio;
        servizio = nuovo;
        return precedente;
    }
    T &attuale()
    {
        // Built at the first call and kept until the program ends, one per interface. The choice
        // is made anew at each call, so callers should ask the accessor again rather than keep a
        // reference across a registration.
        static Assente assente;
        return servizio ? *servizio : assente;
    }
};

// The registries start as null pointers by constant initialisation, so a registration made from
// another file's static initialiser is not lost.
Registro<FinestraPrincipale, FinestraPrincipaleAssente> g_principale;
Registro<BarraIcone, BarraIconeAssente> g_icone;
Registro<RegistroUtenti, RegistroUtentiAssente> g_utenti;
Registro<LetturaXml, LetturaXmlAssente> g_xml;
Registro<FlussiSdI, FlussiSdIAssente> g_flussi;
Registro<HubSdI, HubSdIAssente> g_hub;
Registro<FinestraPratiche, FinestraPraticheAssente> g_pratiche;
Registro<FinestraSigleIva, FinestraSigleIvaAssente> g_sigleIva;
Registro<LibreriaClassi, LibreriaClassiAssente> g_libreria;

// Empty means not read yet, which differs from a stored false.
std::optional<bool> g_modalitaHub;
bool g_collegamentoSDI = false;

QString impostazione(const char *nome)
{
    return Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QString::fromLatin1(nome));
}

} // namespace

FinestraPrincipale *RegistraFinestraPrincipale(FinestraPrincipale *servizio)
{
    return g_principale.registra(servizio);
}
FinestraPrincipale &Principale()
{
    return g_principale.attuale();
}

BarraIcone *RegistraBarraIcone(BarraIcone *servizio)
{
    return g_icone.registra(servizio);
}
BarraIcone &Icone()
{
    return g_icone.attuale();
}

RegistroUtenti *RegistraRegistroUtenti(RegistroUtenti *servizio)
{
    return g_utenti.registra(servizio);
}
RegistroUtenti &Utenti()
{
    return g_utenti.attuale();
}

LetturaXml *RegistraLetturaXml(LetturaXml *servizio)
{
    return g_xml.registra(servizio);
}
LetturaXml &Xml()
{
    return g_xml.attuale();
}

FlussiSdI *RegistraFlussiSdI(FlussiSdI *servizio)
{
    return g_flussi.registra(servizio);
}
FlussiSdI &Flussi()
{
    return g_flussi.attuale();
}

HubSdI *RegistraHubSdI(HubSdI *servizio)
{
    return g_hub.registra(servizio);
}
HubSdI &Hub()
{
    return g_hub.attuale();
}

FinestraPratiche *RegistraFinestraPratiche(FinestraPratiche *servizio)
{
    return g_pratiche.registra(servizio);
}
FinestraPratiche &Pratiche()
{
    return g_pratiche.attuale();
}

FinestraSigleIva *RegistraFinestraSigleIva(FinestraSigleIva *servizio)
{
    return g_sigleIva.registra(servizio);
}
FinestraSigleIva &SigleIva()
{
    return g_sigleIva.attuale();
}

LibreriaClassi *RegistraLibreriaClassi(LibreriaClassi *servizio)
{
    return g_libreria.registra(servizio);
}
LibreriaClassi &Libreria()
{
    return g_libreria.attuale();
}

bool ModalitaHub()
{
    if (!g_modalitaHub) {
        const QString valore = impostazione("ModalitaHub").trimmed();
        bool numero = false;
        const qint64 n = valore.toLongLong(&numero);
        // A number counts as true unless it is zero, so "1" and "-1" switch the mode on and "0"
        // off. Other texts must be "True" or "Vero" in either case; a missing value is no number
        // and gives false.
        g_modalitaHub = numero ? n != 0
                               : valore.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                                     valore.compare(QLatin1String("Vero"), Qt::CaseInsensitive) == 0;
    }
    return *g_modalitaHub;
}

void ImpostaModalitaHub(bool lAttiva)
{
    // Filling the optional also stops a later first use from reading the setting.
    g_modalitaHub = lAttiva;
}

void RileggiModalitaHub()
{
    // Also drops a value given through ImpostaModalitaHub.
    g_modalitaHub.reset();
}

QString CodiceAziendaIntermediario()
{
    // Not cached, unlike ModalitaHub: a changed setting is seen at the next call.
    return impostazione("CodiceAziendaIntermediario");
}
QString CartellaAziendaIntermediario()
{
    return impostazione("CartellaAziendaIntermediario");
}
QString CodiceClienteIntermediario()
{
    return impostazione("CodiceClienteIntermediario");
}

bool CollegamentoSDI()
{
    return g_collegamentoSDI;
}
void ImpostaCollegamentoSDI(bool lCollegato)
{
    g_collegamentoSDI = lCollegato;
}

} // namespace ServiziAzienda
